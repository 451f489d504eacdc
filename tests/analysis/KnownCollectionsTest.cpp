// The start page's list: each collection's name read in the file's own
// encoding, a file that gives none listed as unreadable, newest first.
#include "analysis/KnownCollections.h"

#include "analysis/CollectionName.h"
#include "core/TextEncoding.h"
#include "support/TestCodePages.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// The umlaut and the Chinese character do not both fit in a Western code page, so the code page
// case below uses a name with the umlaut alone.
const QString kName = QStringLiteral("B\u00E4r \u4E2D Show");

// The name goes into the JSON unescaped, so a quote or backslash in it would break the text. It
// stands behind another member, so a reader has to step over that one first.
QByteArray collection(const QString &name)
{
    return QStringLiteral("{\r\n    \"current_scene\": \"Main\",\r\n    \"name\": \"%1\",\r\n"
                          "    \"sources\": []\r\n}")
        .arg(name)
        .toUtf8();
}

TEST(CollectionName, IsReadInEveryEncodingACollectionCanHave)
{
    const QString text = QString::fromUtf8(collection(kName));
    const QString plain = QString::fromUtf8(collection(QStringLiteral("B\u00E4r Show")));
    // A name far in, behind a member larger than the first read.
    const QString filler(300 * 1024, u'x');
    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"UTF-8 without a mark", text.toUtf8(), kName},
        {"UTF-8 with a mark", encodeFileText(text, TextEncoding::Utf8Bom), kName},
        {"UTF-16 LE", encodeFileText(text, TextEncoding::Utf16LE), kName},
        {"UTF-16 BE", encodeFileText(text, TextEncoding::Utf16BE), kName},
        {"the code page", encodeFileText(plain, TextEncoding::Ansi),
         QStringLiteral("B\u00E4r Show")},
        {"escapes", R"({"name": "B\u00e4r \"x\" \\ \/"})", QStringLiteral("B\u00E4r \"x\" \\ /")},
        {"escapes name their letters exactly", R"({"name": "\u00c3\u00a4 Show \u00e4"})",
         QStringLiteral("\u00C3\u00A4 Show \u00E4")},
        {"behind nested members",
         R"({"groups": [], "modules": {"a": [1, {"b": "} ] \" {"}], "name": "no"}, "x": -1.5e3,)"
         R"( "y": true, "name": "Found"})",
         QStringLiteral("Found")},
        {"far in",
         QStringLiteral(R"({"modules": {"filler": "%1"}, "name": "Late"})").arg(filler).toUtf8(),
         QStringLiteral("Late")},
    };
    TempFolder folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CollectionNameRead read =
            readCollectionName(folder.write(QStringLiteral("c.json"), c.bytes));
        EXPECT_TRUE(read.ok()) << read.problem.toStdString();
        EXPECT_EQ(read.name, c.expected);
    }
}

// On a double-byte code page a UTF-8 file is read as UTF-8; the first read's
// cut through a character must not make it look like anything else.
TEST(CollectionName, AUtf8NameReadsWithAnyCodePageWhereverTheFirstReadEnds)
{
    const QString name = QStringLiteral("\u65E5\u672C\u8A9E\u306E\u30B7\u30FC\u30F3");
    QByteArray bytes = collection(name);
    // Without the brace the object is open again, so "notes" becomes one more top-level member
    // behind the name.
    bytes.chop(1); // the closing brace; a long member follows
    bytes += ", \"notes\": \"";
    const QByteArray character = QStringLiteral("\u65E5").toUtf8();
    TempFolder folder;
    // The filler character takes three bytes in UTF-8. Moving it by 0, 1 and 2 bytes puts any
    // fixed cut inside the filler once before a character, once after its first byte and once
    // after its second.
    for (int shift = 0; shift < 3; ++shift) {
        QByteArray file = bytes + QByteArray(shift, 'x');
        // Whole characters are added, so the length ends between 81920 and 81922 bytes. The filler
        // must reach past the end of the first read, or no character would be cut.
        while (file.size() < 80 * 1024)
            file += character;
        // Closes the string and the object, so the file as a whole is valid JSON and only the cut
        // can disturb the reading.
        file += "\"}";
        for (const unsigned codePage : {932u, 936u, 949u, 950u, 1252u}) {
            SCOPED_TRACE(testing::Message() << "code page " << codePage << ", shift " << shift);
            const CollectionNameRead read = readCollectionName(
                folder.write(QStringLiteral("c.json"), file), testCodePage(codePage));
            EXPECT_EQ(read.name, name) << read.problem.toStdString();
        }
    }
}

TEST(CollectionName, AFileWithoutOneSaysWhy)
{
    // Each entry fails for a different reason: nothing to parse, no such member, a number as its
    // value, or an end too early. In the array "name" is an element and not a key, so the "x"
    // behind it is no answer.
    const std::vector<std::pair<const char *, QByteArray>> cases = {
        {"empty", ""},
        {"no JSON", "not a collection"},
        {"no name", R"({"sources": [], "transitions": []})"},
        {"a name that is no text", R"({"name": 5})"},
        {"cut short", R"({"modules": {}, "name": "Unfinish)"},
        {"cut in a value", R"({"modules": {"a": [1, 2)"},
        {"an array", R"(["name", "x"])"},
    };
    TempFolder folder;
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        const CollectionNameRead read =
            readCollectionName(folder.write(QStringLiteral("c.json"), bytes));
        EXPECT_FALSE(read.ok());
        // A name that was begun must not leak out: "Unfinish" from the cut file may not be
        // returned beside the failure.
        EXPECT_TRUE(read.name.isEmpty());
    }
    // Only the start of the message is compared, which leaves the rest of its wording free.
    const CollectionNameRead missing = readCollectionName(folder.filePath("gone.json"));
    EXPECT_TRUE(missing.problem.startsWith(QStringLiteral("cannot be read")));
    // A prefix that stops inside the name asks for more, the whole file does not.
    EXPECT_EQ(scanTopLevelName(u"{\"name\": \"Ab", false, nullptr), NameScan::NeedMore);
    // The flag says whether the text is the whole file. The same characters give NeedMore as a
    // prefix and Absent as a whole, since no closing quote can follow any more.
    EXPECT_EQ(scanTopLevelName(u"{\"name\": \"Ab", true, nullptr), NameScan::Absent);
}

TEST(KnownCollections, ListsEveryCollectionAndBackupNewestFirst)
{
    TempFolder files;
    // Taken once, so the ages of the files differ by exact hours however long the writing takes.
    const QDateTime now = QDateTime::currentDateTime();
    const auto write = [&](const QString &relative, const QByteArray &bytes, int hoursAgo) {
        const QString path = files.write(relative, bytes);
        QFile file(path);
        // The time can be set only on an open file. ReadWrite keeps the content, while WriteOnly
        // alone would empty the file.
        file.open(QIODevice::ReadWrite);
        // Two hours ago, for example, is now plus -7200 seconds. Without set times the files would
        // be almost equally old and their order would be left to chance.
        file.setFileTime(now.addSecs(-3600 * hoursAgo), QFileDevice::FileModificationTime);
        return path;
    };
    write("scenes/Show.json", collection("Show"), 2);
    write("scenes/Show.json.bak", collection("Show"), 1);
    // The text ends before a value, so this file has to appear in the list as unreadable instead
    // of being left out.
    write("scenes/Broken.json", "{ \"name\": ", 3);
    // With age 0 this file would stand near the top if its ending were not checked.
    write("scenes/notes.txt", "not listed", 0);
    // A folder whose name ends in .json must not be taken for a collection.
    files.makeFolder("scenes/folder.json");
    write("flatpak/Other.json", collection("Other"), 0);
    // The last folder does not exist. It has to add no rows and must not spoil the rows of the
    // other two.
    const CollectionFolders folders = {
        {files.filePath("scenes"), CollectionFolderKind::Ordinary},
        {files.filePath("flatpak"), CollectionFolderKind::Flatpak},
        {files.filePath("gone"), CollectionFolderKind::Moved},
    };

    const QList<KnownCollection> list = listKnownCollections(folders);
    struct Row
    {
        QString fileName, name;
        bool backup, readable;
        CollectionFolderKind kind;
    };
    // The ages 0, 1, 2 and 3 hours give this order. Other.json comes first although its folder is
    // given second, so the sorting runs across folders and not within each.
    const std::vector<Row> expected = {
        {"Other.json", "Other", false, true, CollectionFolderKind::Flatpak},
        {"Show.json.bak", "Show", true, true, CollectionFolderKind::Ordinary},
        {"Show.json", "Show", false, true, CollectionFolderKind::Ordinary},
        {"Broken.json", "", false, false, CollectionFolderKind::Ordinary},
    };
    // The loop below indexes the list by the expected rows, so a different size has to stop the
    // test here.
    ASSERT_EQ(list.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].fileName.toStdString());
        const KnownCollection &entry = list[qsizetype(i)];
        EXPECT_EQ(entry.fileName, expected[i].fileName);
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.backup, expected[i].backup);
        EXPECT_EQ(entry.readable(), expected[i].readable);
        EXPECT_EQ(entry.folderKind, expected[i].kind);
        EXPECT_TRUE(QFile::exists(entry.path));
        EXPECT_TRUE(entry.path.endsWith(entry.fileName));
    }
    EXPECT_GT(list[0].lastChange, list[1].lastChange);
}

} // namespace
