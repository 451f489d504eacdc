// Bundles that try to steer, break or outlast an unpacking or a packing: a
// collection entry named to lead elsewhere, archives that cannot be read,
// names in the zip format's old code page, collections that cannot be
// unpacked, leftovers of killed attempts and a stop while the archive grows.
#include "analysis/CollectionAnalysis.h"
#include "core/TextBridge.h"
#include "migration/BundleArchive.h"
#include "migration/MigrationCommand.h"
#include "migration/MovedUnpacking.h"
#include "migration/WorkFolder.h"
#include "platform/FileSystem.h"
#include "support/MigrationDoubles.h"
#include "support/ObsCollection.h"
#include "support/PathStyles.h"
#include "support/TestFiles.h"
#include "support/WorkingFolder.h"
#include "support/ZipFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tessary {
namespace {

using test::bothPathStyles;
using test::everythingUnder;
using test::pathStyleName;

// Being a fatal assertion in a helper, a failure here ends makeZip and not the calling test, which
// runs on with the archive missing or incomplete.
void makeZip(const QString &path, const std::vector<test::ZipEntry> &entries)
{
    ASSERT_TRUE(test::writeZip(path, entries)) << path.toStdString();
}

// A packed show: one picture, named relative to the bundle.
QByteArray packedShow()
{
    // The path ./media/a.png matches the archive entry media/a.png that the tests pack next to
    // this collection, so the picture is found once both are unpacked.
    return test::obsFile({test::scene("Main", {"Logo"}),
                          test::source("image_source", "Logo", {{"file", "./media/a.png"}})});
}

// An unpacking in the temporary folder: the archive lies in cases/x, the
// scene collections in scenes. In Windows style on a POSIX host the archive
// is named from a working folder in the cases folder, so that the
// collection's paths are read in that style.
class Unpacking
{
public:
    // Lays out the folders and then picks how the archive is named. The checks are EXPECT because
    // a fatal assertion cannot be used in a constructor.
    explicit Unpacking(PathStyle style)
    {
        EXPECT_TRUE(temp.isValid());
        casesFolder = temp.makeFolder(QStringLiteral("D/cases/x"));
        scenes = temp.makeFolder(QStringLiteral("scenes"));
        setting.sceneCollectionFolder = scenes;
        setting.at = clock.now();
        setting.style = style;
        setting.system = hostObsSystem();
        if (style == PathStyle::Windows && hostPathStyle() != PathStyle::Windows) {
            // The bare name x.zip holds no POSIX path that would clash with Windows style; it
            // resolves because the working folder is casesFolder, which must therefore exist
            // before this line.
            working.emplace(casesFolder);
            zip = QStringLiteral("x.zip");
        } else {
            zip = casesFolder + QStringLiteral("/x.zip");
        }
    }

    // With no media folder given, the unpacking picks one itself beside the archive and reports it
    // in the outcome's mediaFolder.
    MovedUnpackOutcome unpack(const QString &mediaFolder = {})
    {
        return unpackBundleArchive(zip, mediaFolder, setting);
    }
    // Turns the bare x.zip of the Windows case into a full path through the current folder, so it
    // has to be called while the working folder is in force. Tests build the archive here and
    // unpack it under the name in zip.
    QString zipOnDisk() const { return QFileInfo(zip).absoluteFilePath(); }

    test::TempFolder temp;
    test::FixedClock clock;
    QString casesFolder, scenes, zip;
    MovedUnpackSetting setting;
    // Declared after temp and so destroyed before it: members go in reverse order, and the working
    // folder lies inside the temporary one.
    std::optional<test::WorkingFolder> working;
};

// A collection entry's name never leads the extraction anywhere but into a
// new folder directly beside the archive.
struct CraftedName
{
    const char *entry;
    const char *folder; // the folder's expected name
};

// The extraction works on the disk's own paths, whatever style the
// collection's paths are read in: these run in the host's style.
class CraftedCollectionName : public ::testing::TestWithParam<CraftedName>
{};

// Unpacks an archive whose collection entry has a crafted name and compares the whole tree under
// D, so that a file landing one or two levels too high would show up as well.
TEST_P(CraftedCollectionName, IsExtractedIntoANewFolderDirectlyBesideTheArchive)
{
    const CraftedName crafted = GetParam();
    Unpacking run(hostPathStyle());
    makeZip(run.zipOnDisk(), {{crafted.entry, packedShow()}, {"media/a.png", "png"}});

    const MovedUnpackOutcome moved = run.unpack();
    ASSERT_TRUE(moved.ok()) << moved.failure.toStdString() << moved.unpacked.failure.toStdString();
    ASSERT_TRUE(moved.unpacked.saved) << moved.unpacked.saveError.toStdString();
    const QFileInfo folder(moved.mediaFolder);
    EXPECT_EQ(folder.absolutePath(), run.casesFolder);
    const QString name = QString::fromUtf8(crafted.folder);
    EXPECT_EQ(folder.fileName(), name);
    // The folder gets the cleaned name while the collection file keeps its entry name. For "Show
    // (packed 2024.1.1.1.1.1).json" that gives cases/x/Show/Show (packed 2024.1.1.1.1.1).json,
    // with the picture in cases/x/Show/media.
    QStringList expected{"cases",
                         "cases/x",
                         "cases/x/x.zip",
                         "cases/x/" + name,
                         "cases/x/" + name + "/" + QString::fromUtf8(crafted.entry),
                         "cases/x/" + name + "/media",
                         "cases/x/" + name + "/media/a.png"};
    // The lists are compared element by element, so the expected one must be in sorted order too.
    expected.sort();
    EXPECT_EQ(everythingUnder(run.temp.filePath(QStringLiteral("D"))), expected);
}

// Without its .json ending, "...json" leaves "..", the parent folder, and "..json" leaves ".", the
// folder itself; the next two leave nothing or a blank. These four fall back to x, the base name
// of x.zip. "Show. ." loses its trailing dots and blanks and becomes Show.
const CraftedName kCraftedNames[] = {
    {"...json", "x"},
    {"..json", "x"},
    {".json", "x"},
    {" (packed 2024.1.1.1.1.1).json", "x"},
    {"Show. . (packed 2024.1.1.1.1.1).json", "Show"},
    {"Show (packed 2024.1.1.1.1.1).json", "Show"},
};

INSTANTIATE_TEST_SUITE_P(Names, CraftedCollectionName, ::testing::ValuesIn(kCraftedNames),
                         [](const auto &info) {
                             // Test names may hold letters, digits and underscores, so other
                             // characters turn into underscores: "...json" becomes "___json0". The
                             // cast is needed because std::isalnum is undefined for negative char
                             // values.
                             std::string name;
                             for (const char *c = info.param.entry; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             // Test names must also be unique, and the index keeps apart two
                             // entries that differ in replaced characters alone.
                             return name + std::to_string(info.index);
                         });

// Walks through the order of choices: the entry's name without .json and the packed suffix, then
// the archive's base name, then the fixed word "bundle". The backslash, the colon and the control
// character each become one underscore, giving a_b_c_.
TEST(ExtractionFolderName, IsAPlainNameOrTheArchivesOwn)
{
    const QString zip = QStringLiteral("/d/My Show.zip");
    EXPECT_EQ(extractionFolderName("Show (packed 2024.1.1.1.1.1).json", zip), "Show");
    EXPECT_EQ(extractionFolderName("Bühne.json", zip), "Bühne");
    EXPECT_EQ(extractionFolderName("a\\b:c\x1b.json", zip), "a_b_c_");
    EXPECT_EQ(extractionFolderName(" .. .json", zip), "My Show");
    // Both names come down to ".." here, the entry's as well as the archive's, so neither can name
    // a folder and the last resort is used.
    EXPECT_EQ(extractionFolderName("...json", QStringLiteral("/d/...zip")), "bundle");
}

// An unpacking that saves no collection leaves nothing behind, however
// often it is tried.
struct Unusable
{
    const char *what;
    // The bytes stored in the archive as Show.json; the media entry beside it is the same for each
    // case.
    QByteArray collection;
    bool unreadable; // the archive is no packed collection at all
};

class UnusableCollection : public ::testing::TestWithParam<std::tuple<Unusable, PathStyle>>
{};

// Runs a collection that cannot be unpacked through both path styles and expects no saved
// collection, no reported media folder and an untouched disk.
TEST_P(UnusableCollection, LeavesNothingBehind)
{
    const auto [unusable, style] = GetParam();
    Unpacking run(style);
    makeZip(run.zipOnDisk(), {{"Show.json", unusable.collection}, {"media/a.png", "png"}});
    // The second attempt starts from what the first left. A forgotten folder would show in the
    // listing, which must hold x.zip and nothing else after each round.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const MovedUnpackOutcome moved = run.unpack();
        EXPECT_FALSE(moved.unpacked.saved);
        EXPECT_TRUE(moved.mediaFolder.isEmpty());
        EXPECT_EQ(everythingUnder(run.casesFolder), QStringList{"x.zip"}) << unusable.what;
    }
    EXPECT_EQ(everythingUnder(run.scenes), QStringList());
}

// Three ways to fail at different depths: text that breaks off inside an array, valid JSON without
// a name, and a well-formed collection whose picture lies at /elsewhere/a.png, so that it refers
// to nothing in the archive.
const Unusable kUnusable[] = {
    {"NotJson", "{\"name\": \"Show\", \"sources\": [", false},
    {"NoName", "{\"sources\": [], \"transitions\": []}", false},
    {"NothingToUnpack",
     test::obsFile({test::source("image_source", "Logo", {{"file", "/elsewhere/a.png"}})}), false},
};

INSTANTIATE_TEST_SUITE_P(Collections, UnusableCollection,
                         ::testing::Combine(::testing::ValuesIn(kUnusable), bothPathStyles()),
                         [](const auto &info) {
                             // Joins the case and the style into one name, such as NotJsonWindows,
                             // since each collection runs once per style.
                             return std::string(std::get<0>(info.param).what) +
                                    (std::get<1>(info.param) == PathStyle::Windows ? "Windows"
                                                                                   : "Host");
                         });

// An archive that cannot be read is told apart from one that is refused.
struct Unreadable
{
    const char *what;
    // Writes the archive for the case to the given path; it runs inside the test, after the
    // temporary folders exist.
    std::function<void(const QString &zip)> build;
};

class UnreadableArchive : public ::testing::TestWithParam<Unreadable>
{};

// Two things are asked of the outcome: a failure text for the user and the unreadable flag, which
// separates a broken archive from one refused for its content.
TEST_P(UnreadableArchive, IsSaidToBeUnreadableAndLeavesNothing)
{
    Unpacking run(hostPathStyle());
    GetParam().build(run.zipOnDisk());
    const MovedUnpackOutcome moved = run.unpack();
    EXPECT_FALSE(moved.failure.isEmpty());
    EXPECT_TRUE(moved.unreadable) << moved.failure.toStdString();
    EXPECT_EQ(everythingUnder(run.casesFolder), QStringList{"x.zip"});
}

const Unreadable kUnreadable[] = {
    {"Truncated",
     [](const QString &zip) {
         // Cutting the file in half removes its end, where a zip file keeps the closing record of
         // its list of entries.
         makeZip(zip, {{"Show.json", packedShow()}, {"media/a.png", QByteArray(100000, 'a')}});
         QFile file(zip);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         file.resize(file.size() / 2);
     }},
    {"NoZipAtAll",
     [](const QString &zip) {
         QFile file(zip);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(QByteArray(5000, 'x'));
     }},
    {"Empty", [](const QString &zip) { makeZip(zip, {}); }},
    {"MediaWithoutCollection",
     [](const QString &zip) {
         // This is a proper zip file, yet without a collection it counts as unreadable just like a
         // damaged one.
         makeZip(zip, {{"media/a.png", "png"}});
     }},
};

INSTANTIATE_TEST_SUITE_P(Archives, UnreadableArchive, ::testing::ValuesIn(kUnreadable),
                         [](const auto &info) { return std::string(info.param.what); });

TEST(HostileArchive, AHostileEntryIsRefusedNotUnreadable)
{
    Unpacking run(hostPathStyle());
    // Extracted as named, "../x" would land beside the new folder instead of in it. The archive
    // itself can be read, hence a failure text with the unreadable flag left false.
    makeZip(run.zipOnDisk(), {{"Show.json", packedShow()}, {"../x", "escaped"}});
    const MovedUnpackOutcome moved = run.unpack();
    EXPECT_TRUE(moved.failure.contains("leads outside its folder")) << moved.failure.toStdString();
    EXPECT_FALSE(moved.unreadable);
}

// Clears (or sets) the UTF-8 flag, bit 11 of the general purpose flags, of
// every local and central header: the names are then in code page 437 (or
// UTF-8).
void setUtf8Flags(const QString &zip, bool utf8)
{
    // The file is changed in place: the bytes are read, patched and written back over themselves
    // from position 0 at the same length.
    QFile file(zip);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The flags sit 6 bytes into a local header and 8 bytes into a central one. They are stored
    // low byte first, so bit 11 is bit 3 of the second byte: offset + 1 and mask 0x08. The search
    // covers the raw bytes, so no entry's content may contain either signature.
    for (const auto &[signature, offset] : {std::pair{QByteArrayLiteral("PK\x03\x04"), 6},
                                            std::pair{QByteArrayLiteral("PK\x01\x02"), 8}})
        for (qsizetype at = bytes.indexOf(signature); at >= 0;
             at = bytes.indexOf(signature, at + 1))
            bytes[at + offset + 1] =
                char(utf8 ? bytes[at + offset + 1] | 0x08 : bytes[at + offset + 1] & ~0x08);
    file.seek(0);
    file.write(bytes);
}

TEST(Cp437Names, AreReadAsTheZipFormatDefinesThem)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const QString zip = temp.filePath(QStringLiteral("old.zip"));
    // "Bühne.png" and "Ärger.json" in code page 437.
    makeZip(zip, {{"\x8e"
                   "rger.json",
                   test::obsFile({test::source("image_source", "Logo",
                                               {{"file", "./media/B\u00fchne.png"}})})},
                  {"media/B\x81hne.png", "png"}});
    // Without the flag, byte 0x8E has to be read as Ä and 0x81 as ü. The collection and the file
    // on disk must both come out under their Unicode names, or the reference inside the JSON would
    // not match the picture.
    setUtf8Flags(zip, false);
    const ExtractOutcome extracted =
        extractBundleArchive(zip, temp.filePath(QStringLiteral("out")), false);
    ASSERT_TRUE(extracted.ok()) << extracted.failure.toStdString();
    EXPECT_EQ(extracted.collections, QStringList{QString::fromUtf8("\u00c4rger.json")});
    EXPECT_EQ(test::readAll(temp.filePath(QString::fromUtf8("out/media/B\u00fchne.png"))), "png");
}

TEST(Cp437Names, AFlaggedNameThatIsNoUtf8IsRefusedForItsEncoding)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    const QString zip = temp.filePath(QStringLiteral("bad.zip"));
    // In UTF-8 the byte 0x81 can only continue a longer character. After the plain letter B it is
    // invalid, so a name flagged as UTF-8 contradicts itself and is not reread in the old code
    // page.
    makeZip(zip, {{"media/B\x81hne.png", "png"}});
    setUtf8Flags(zip, true);
    const ExtractOutcome inspected = inspectBundleArchive(zip);
    EXPECT_FALSE(inspected.ok());
    EXPECT_TRUE(inspected.failure.contains("encoding")) << inspected.failure.toStdString();
}

// Leftovers of killed attempts go with the next attempt in the same folder;
// a folder a running attempt claims stays.
TEST(Leftovers, KilledAttemptsFoldersGoAndRunningOnesStay)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    // The leftovers come from a pack of show.zip and an unpack of Show, while the attempt below
    // unpacks x.zip: the cleaning goes by the folder's kind and not by the archive it belonged to.
    const QString killedPack = temp.makeFolder(".tessary-packing-show.zip-AbCdEf");
    temp.write(".tessary-packing-show.zip-AbCdEf/bundle/media/big.mp4", "half a copy");
    const QString killedUnpack = temp.makeFolder(".tessary-unpacking-Show-GhIjKl");
    temp.write(".tessary-unpacking-Show-GhIjKl/media/a.png", "png");
    // This object holds the claim that marks its folder as in use, so it has to live until the
    // checks at the end have run.
    const WorkFolder running(temp.path(), QStringLiteral("packing"), QStringLiteral("other.zip"));
    ASSERT_TRUE(running.isValid());
    temp.write(QDir(temp.path()).relativeFilePath(running.path()) + "/bundle/a.png", "running");
    // Two near misses that must survive: this name lacks the leading dot, and the next one has the
    // dot but not the tessary part.
    const QString ownFolder = temp.makeFolder("tessary-packing-mine");
    const QString dotted = temp.makeFolder(".packing-not-ours");

    makeZip(temp.filePath("x.zip"), {{"Show.json", packedShow()}, {"media/a.png", "png"}});
    const ExtractOutcome extracted =
        extractBundleArchive(temp.filePath("x.zip"), temp.filePath("Show"), false);
    ASSERT_TRUE(extracted.ok()) << extracted.failure.toStdString();
    EXPECT_FALSE(QFileInfo::exists(killedPack));
    EXPECT_FALSE(QFileInfo::exists(killedUnpack));
    EXPECT_TRUE(QFileInfo::exists(running.path() + "/bundle/a.png"));
    EXPECT_TRUE(QFileInfo::exists(ownFolder));
    EXPECT_TRUE(QFileInfo::exists(dotted));
    // Asking for a second claim while the first is held has to fail; the cleaning could not tell
    // running folders from abandoned ones otherwise.
    EXPECT_FALSE(platform::FolderClaim::tryClaim(toU16(running.path())).held())
        << "a claimed folder cannot be claimed twice";
}

// Packing into one file: what the attempt works in is one folder beside the
// archive, gone when the attempt ends, also when it is stopped while the
// archive grows.
class PackIntoFile : public ::testing::TestWithParam<PathStyle>
{
protected:
    // A log that can act when a line is written.
    class ActingLog : public MigrationLog
    {
    public:
        // The line is stored before the callback runs, and the callback runs inside the logging
        // call. A test can thus act at an exact point of the attempt, before the command goes on.
        void LogmeMig(const QString &message) override
        {
            messages << message;
            if (onLine)
                onLine(message);
        }
        QStringList messages;
        std::function<void(const QString &)> onLine;
    };

    // Builds a collection with one large clip, opens it and fills the inputs for a pack into one
    // file. A fatal assertion failing here keeps the test body from running on half-made inputs.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        const PathStyle style = GetParam();
        // Windows paths on a POSIX host are single names in a working folder.
        const bool faked = style == PathStyle::Windows && hostPathStyle() != PathStyle::Windows;
        // On a POSIX host a backslash is an ordinary character, so C:\Media\clip.mp4 is one file
        // name, created directly in this working folder.
        if (faked)
            working.emplace(temp.path());
        const QString media =
            faked ? QStringLiteral("C:\\Media\\clip.mp4") : temp.filePath("media/clip.mp4");
        const QString mediaJson = faked ? QStringLiteral("C:/Media/clip.mp4") : media;
        // Large enough for the archive to be written in many blocks.
        temp.write(faked ? media : QStringLiteral("media/clip.mp4"), QByteArray(8 << 20, 'c'));
        const QString loaded = faked ? QStringLiteral("C:\\show.json") : temp.filePath("show.json");
        temp.write(
            faked ? loaded : QStringLiteral("show.json"),
            test::obsFile({test::source("ffmpeg_source", "Clip", {{"local_file", mediaJson}})}));
        const OpenedCollection opened = openCollection(loaded, style);
        // The pack needs a collection that was read without errors; checking it here keeps a
        // faulty setup from looking like a failed pack.
        ASSERT_TRUE(opened.analysis.ok());
        ASSERT_EQ(opened.analysis.catalogue.ErrorCount(), 0);
        const QString scenes = temp.makeFolder("scenes");
        inputs = MigrationInputs{
            opened.analysis.catalogue, opened.JSONfile, loaded, scenes, temp.path(), style};
        inputs.pack = true;
        archiveFolder = temp.makeFolder("out");
        inputs.archiveFile = faked ? QStringLiteral("D:\\out\\show.zip")
                                   : archiveFolder + QStringLiteral("/show.zip");
        // D:\out\show.zip is likewise a single name in the working folder, so in this case the
        // archive appears among the clip, the collection and the other folders. That is why the
        // tests compare with an earlier listing.
        if (faked)
            archiveFolder = temp.path();
    }

    // What lies beside the archive now, apart from what lay there before.
    QStringList besideArchive(const QStringList &before) const
    {
        // Hidden entries are included because the work folders start with a dot and would be
        // missed without the filter.
        QStringList now =
            QDir(archiveFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : before)
            now.removeOne(name);
        return now;
    }
    QStringList listing() const
    {
        return QDir(archiveFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // QFileInfo splits at forward slashes on a POSIX host, so the faked path comes back whole as
    // D:\out\show.zip, and otherwise the result is show.zip.
    QString archiveName() const { return QFileInfo(inputs.archiveFile).fileName(); }

    test::TempFolder temp;
    std::optional<test::WorkingFolder> working;
    MigrationInputs inputs;
    QString archiveFolder;
    test::FixedClock clock;
};

TEST_P(PackIntoFile, AStopWhileTheArchiveGrowsSavesNothingAndLeavesNothing)
{
    const QStringList before = listing();
    ActingLog log;
    MigrationCommand command(inputs, log, clock);
    // The stop is requested from within the log line that announces the archive, when the work
    // folder is already in use. Both it and the begun archive must then be gone.
    log.onLine = [&](const QString &line) {
        if (line.startsWith("Packing the folder into one file"))
            command.requestStop();
    };
    FixedAnswers answers(QStringLiteral("never asked"));
    const MigrationOutcome outcome = command.run(answers);
    EXPECT_EQ(outcome.result, MigrationResult::Stopped);
    EXPECT_FALSE(outcome.saved);
    EXPECT_TRUE(log.messages.contains("  Migration failed - stopped on request - no file saved"))
        << log.messages.join('\n').toStdString();
    EXPECT_EQ(besideArchive(before), QStringList());
}

TEST_P(PackIntoFile, RemovesWhatAKilledPackLeftBeside)
{
    const QString killed = QDir(archiveFolder).filePath(".tessary-packing-show.zip-AbCdEf");
    QDir().mkpath(killed + "/bundle/media");
    temp.write(killed + "/bundle/media/clip.mp4", "half");
    temp.write(killed + "/.show.zip.QwErTy", "half an archive");
    // The killed folder is taken out of the earlier listing on purpose: if the pack failed to
    // remove it, it would count as something new and the comparison below would fail.
    QStringList before = listing();
    before.removeOne(".tessary-packing-show.zip-AbCdEf");
    ActingLog log;
    FixedAnswers answers(QStringLiteral("never asked"));
    const MigrationOutcome outcome = MigrationCommand(inputs, log, clock).run(answers);
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    EXPECT_EQ(besideArchive(before), QStringList{archiveName()});
    EXPECT_TRUE(log.messages.contains(
        "Removed 1 unfinished packing or unpacking folder of earlier attempts"));
}

INSTANTIATE_TEST_SUITE_P(BothStyles, PackIntoFile, bothPathStyles(), pathStyleName);

TEST(WriteBundleArchive, AStopRequestedBeforehandWritesNoFile)
{
    test::TempFolder temp;
    ASSERT_TRUE(temp.isValid());
    temp.write("bundle/a.png", "png");
    const std::atomic<bool> stop{true};
    // The stop is seen before any output is made, so neither a.zip nor a work folder appears and
    // the bundle folder stays as it was. A stopped write is also not ok.
    const ArchiveWriteOutcome written =
        writeBundleArchive(temp.filePath("bundle"), temp.filePath("a.zip"), &stop);
    EXPECT_TRUE(written.stopped);
    EXPECT_FALSE(written.ok());
    EXPECT_EQ(everythingUnder(temp.path()), (QStringList{"bundle", "bundle/a.png"}));
}

} // namespace
} // namespace tessary
