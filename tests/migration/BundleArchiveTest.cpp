/*
 * Checks that a folder survives being packed into a .zip and taken out again, and that an archive
 * built to escape its folder or to lie about its size does no harm. The round trip uses
 * writeBundleArchive() and extractBundleArchive() and compares the listings of both folders. The
 * hostile archives are written through libarchive directly, some damaged or patched afterwards,
 * because they need names and sizes given unchecked. One parameterized test extracts each of them
 * in a fresh temporary folder and compares all that is on disk with an expected listing. The name
 * check is also tested alone.
 */
#include "migration/BundleArchive.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <archive.h>
#include <archive_entry.h>
#include <functional>
#include <gtest/gtest.h>

using namespace tessary;

namespace {

using test::everythingUnder;

// Creates missing parent folders, so files can be written in any order. The ASSERT leaves only
// this helper: the test is marked as failed, but its caller runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison proves something only when the
// expected bytes are not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An entry of a hand-made archive.
struct RawEntry
{
    // Not explicit, so the cases below can write entries as plain brace lists; a name alone makes
    // an empty regular file.
    RawEntry(QByteArray name, QByteArray data = {}, int type = AE_IFREG, QByteArray linkTarget = {})
        : name(std::move(name)), data(std::move(data)), type(type),
          linkTarget(std::move(linkTarget))
    {}

    QByteArray name;
    QByteArray data;
    int type;
    // Used only when type is AE_IFLNK.
    QByteArray linkTarget;
};

// A .zip written entry by entry as given, with nothing checked.
void writeRawArchive(const QString &path, const std::vector<RawEntry> &entries,
                     const char *compression = "store")
{
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    // The format has to be chosen before its option, and both before the file is opened. With
    // "store" the data lies in the file unchanged, so its size on disk is predictable.
    archive_write_set_format_option(a, "zip", "compression", compression);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(path).constData()), ARCHIVE_OK);
    for (const RawEntry &raw : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, raw.name.constData());
        archive_entry_set_filetype(entry, raw.type);
        archive_entry_set_perm(entry, 0644);
        if (raw.type == AE_IFLNK)
            archive_entry_set_symlink(entry, raw.linkTarget.constData());
        // The header is written from the entry, so the size must be set before
        // archive_write_header(). An entry without data, such as a link, gets 0.
        archive_entry_set_size(entry, raw.data.size());
        archive_write_header(a, entry);
        if (!raw.data.isEmpty())
            archive_write_data(a, raw.data.constData(), size_t(raw.data.size()));
        archive_entry_free(entry);
    }
    // Closing writes the directory at the end of the .zip; the cases that cut or patch the file
    // afterwards need it complete.
    archive_write_close(a);
    archive_write_free(a);
}

// Every 32-bit little-endian field at offset behind each signature becomes value.
void patchField(QByteArray &bytes, const QByteArray &signature, int offset, quint32 value)
{
    // Writes the lowest byte first: 10 becomes 0a 00 00 00. The length of bytes does not change,
    // but the four bytes at offset must lie within it.
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1))
        for (int i = 0; i < 4; ++i)
            bytes[at + offset + i] = char((value >> (8 * i)) & 0xff);
}

// Gives each test its own temporary folder, removed with everything in it when the test ends.
class BundleArchiveTest : public ::testing::Test
{
protected:
    QTemporaryDir root;
    QString path(const QString &name) const { return root.filePath(name); }
};

TEST_F(BundleArchiveTest, AFolderComesBackAsItWasWithUtf8NamesAndNeverOverAnything)
{
    const QString bundle = path(QStringLiteral("bundle"));
    // 3145745 bytes: the odd 17 at the end make sure that a last, partly filled block is copied as
    // well.
    const QByteArray big(3 * 1024 * 1024 + 17, 'v');
    writeFile(bundle + QStringLiteral("/Show (packed 2026.1.2.3.4.5).json"), "{\"name\":\"Show\"}");
    writeFile(bundle + QStringLiteral("/README.txt"), "read me");
    writeFile(bundle + QStringLiteral("/media/B\u00fchne \u00fc.png"), "png");
    writeFile(bundle + QStringLiteral("/media/clip.mp4"), big);
    writeFile(bundle + QStringLiteral("/media/slides/one.jpg"), "one");
    writeFile(bundle + QStringLiteral("/media/empty.txt"), {});

    const QString zip = path(QStringLiteral("Show.zip"));
    const ArchiveWriteOutcome written = writeBundleArchive(bundle, zip);
    ASSERT_TRUE(written.ok()) << written.failure.toStdString();
    // Six files were written above; the folders media and slides are not counted.
    EXPECT_EQ(written.files, 6);
    EXPECT_FALSE(writeBundleArchive(bundle, zip).ok()) << "an existing archive is never replaced";

    // The folder "moved" does not exist yet, so the extraction has to create the parents of its
    // target as well.
    const QString target = path(QStringLiteral("moved/Show"));
    const ExtractOutcome first = extractBundleArchive(zip, target, true);
    ASSERT_TRUE(first.ok()) << first.failure.toStdString();
    EXPECT_EQ(first.folder, target);
    EXPECT_EQ(everythingUnder(target), everythingUnder(bundle));
    EXPECT_EQ(readFile(target + QStringLiteral("/media/clip.mp4")), big);
    EXPECT_EQ(readFile(target + QStringLiteral("/media/B\u00fchne \u00fc.png")), "png");
    EXPECT_EQ(first.collections, QStringList{QStringLiteral("Show (packed 2026.1.2.3.4.5).json")});

    // The target is taken now. With true as the last argument a numbered neighbour is used
    // instead, with false the extraction is refused.
    const ExtractOutcome second = extractBundleArchive(zip, target, true);
    ASSERT_TRUE(second.ok()) << second.failure.toStdString();
    EXPECT_EQ(second.folder, target + QStringLiteral(" (2)"));
    const ExtractOutcome refused = extractBundleArchive(zip, target, false);
    // Looks for names with ".Show" in them, the form a hidden working folder beside the target
    // would have.
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(everythingUnder(path(QStringLiteral("moved"))).filter(u'.' + QStringLiteral("Show")),
              QStringList())
        << "no temporary folder stays behind";
}

// Each hostile archive is refused or bounded, with a message, and nothing
// lands outside the chosen folder.
struct Hostile
{
    const char *what;
    // Called by the test with a path in its own temporary folder, so each archive is made only
    // when its case runs.
    std::function<void(const QString &zip)> build;
    const char *message; // part of the failure; empty: extracted with links left out
};

// GoogleTest finds this through the type of its argument, so it must stay in the namespace of
// Hostile; it makes a failing case print its name instead of raw bytes.
void PrintTo(const Hostile &hostile, std::ostream *os)
{
    *os << hostile.what;
}

class HostileArchiveTest : public ::testing::TestWithParam<Hostile>
{};

TEST_P(HostileArchiveTest, IsRefusedOrBoundedAndWritesNothingOutside)
{
    QTemporaryDir root;
    const QString zip = root.filePath(QStringLiteral("hostile.zip"));
    GetParam().build(zip);
    // Lies two levels below root on purpose: "../x" would land in out/x, still inside root, where
    // the listing at the end would show it.
    const QString target = root.filePath(QStringLiteral("out/show"));
    const ExtractOutcome outcome = extractBundleArchive(zip, target, true);
    const QString message = QString::fromUtf8(GetParam().message);

    // After a refusal only the archive itself may remain; not even the folder "out" is allowed to
    // be left.
    QStringList expected{QStringLiteral("hostile.zip")};
    if (message.isEmpty()) {
        ASSERT_TRUE(outcome.ok()) << outcome.failure.toStdString();
        EXPECT_EQ(outcome.leftOut, QStringList{QStringLiteral("link")});
        expected << QStringLiteral("out") << QStringLiteral("out/show")
                 << QStringLiteral("out/show/media") << QStringLiteral("out/show/media/a.png");
    } else {
        EXPECT_FALSE(outcome.ok());
        // Either of the messages, as libarchive or the checks here find it first.
        const QStringList messages = message.split(u'|');
        EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [&](const QString &m) {
            return outcome.failure.contains(m);
        })) << outcome.failure.toStdString();
        EXPECT_TRUE(outcome.folder.isEmpty());
    }
    expected.sort();
    EXPECT_EQ(everythingUnder(root.path()), expected);
    // An absolute name would land outside root, where the listing cannot see it, so it is looked
    // for separately.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/x-from-hostile-archive")));
}

const Hostile kHostile[] = {
    {"DotDot",
     [](const QString &zip) {
         // The harmless entry comes first, so the refusal must also leave nothing of what was
         // already read.
         writeRawArchive(zip, {{"media/a.png", "a"}, {"../x", "escaped"}});
     },
     "leads outside its folder"},
    {"DotDotInside",
     [](const QString &zip) {
         // The first ".." only cancels "media"; the second one leaves the folder, so counting from
         // the start of the name is not enough.
         writeRawArchive(zip, {{"media/../../x", "escaped"}});
     },
     "leads outside its folder"},
    {"Absolute",
     [](const QString &zip) {
         writeRawArchive(zip, {{"/x-from-hostile-archive", "escaped"}});
     },
     "absolute name"},
    {"DriveLetter",
     [](const QString &zip) {
         writeRawArchive(zip, {{"C:/x", "escaped"}});
     },
     "colon"},
    {"Backslash",
     [](const QString &zip) {
         writeRawArchive(zip, {{"..\\x", "escaped"}});
     },
     // libarchive reads a backslash in a name as a slash.
     "backslash|leads outside its folder"},
    {"Link",
     [](const QString &zip) {
         writeRawArchive(zip, {{"link", {}, AE_IFLNK, "/etc"}, {"media/a.png", "a"}});
     },
     ""},
    {"Truncated",
     [](const QString &zip) {
         writeRawArchive(zip, {{"media/a.png", QByteArray(100000, 'a')}});
         QFile file(zip);
         file.open(QIODevice::ReadWrite);
         // The data is stored uncompressed, so half the file ends at about byte 50000 of the
         // entry, and the directory at the end is gone too.
         file.resize(file.size() / 2);
     },
     "is damaged|cannot be read as a .zip file"},
    {"LargerThanItClaims",
     [](const QString &zip) {
         writeRawArchive(zip, {{"media/a.png", QByteArray(100000, 'a')}}, "deflate");
         QFile file(zip);
         file.open(QIODevice::ReadWrite);
         QByteArray bytes = file.readAll();
         // The uncompressed size stands at offset 22 of a local header and at 24 of a directory
         // entry. Both are set to 10, so they agree with each other while the data still unpacks
         // to 100000 bytes.
         patchField(bytes, QByteArrayLiteral("PK\x03\x04"), 22, 10);
         patchField(bytes, QByteArrayLiteral("PK\x01\x02"), 24, 10);
         file.seek(0);
         file.write(bytes);
     },
     "more than the 10 bytes it claims|wrong size"},
    {"HundredThousandEmptyEntries",
     [](const QString &zip) {
         std::vector<RawEntry> entries;
         // Twice the limit of 50000, with distinct names and no data, so that only the number of
         // entries can be the reason for the refusal.
         for (int i = 0; i < 100000; ++i)
             entries.push_back({QByteArray("e") + QByteArray::number(i), {}});
         writeRawArchive(zip, entries);
     },
     "holds more than 50000 entries"},
};

// The labels become parts of test names, so each must be unique and consist of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Archives, HostileArchiveTest, ::testing::ValuesIn(kHostile),
                         [](const auto &info) { return std::string(info.param.what); });

TEST(UnsafeEntryName, SafeNamesPass)
{
    // "..a" and "a.." show that two dots are refused only as a whole part of the path, not inside
    // a name.
    for (const char *name : {"a.png", "media/B\xc3\xbchne.png", "media/slides/1.jpg", "..a", "a.."})
        EXPECT_TRUE(unsafeEntryName(QString::fromUtf8(name)).isEmpty()) << name;
    // "a/.." would not even leave the folder, yet it is refused: a name has to be plain, without
    // empty, "." or ".." parts, backslashes or control characters.
    for (const char *name : {"", "/a", "a//b", "./a", "a/./b", "a/..", "\\\\server\\x", "a\tb"})
        EXPECT_FALSE(unsafeEntryName(QString::fromUtf8(name)).isEmpty()) << name;
}

} // namespace
