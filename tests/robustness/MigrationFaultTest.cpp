// Migrations that meet a fault on disk: each says so in the log, turns the
// strip red, saves no collection that names a missing copy, leaves no
// partial file, and never touches the loaded collection.
#include "analysis/CollectionAnalysis.h"
#include "migration/MigrationCommand.h"
#include "robustness/FileSystemFaults.h"
#include "support/MigrationDoubles.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <system_error>

using namespace tessary;
using namespace tessary::test;

namespace {

// The system's own words for an error, in whatever language it speaks now.
QString systemReason(int error)
{
    // Asking the system at run time keeps the expected text equal to the log's under another
    // locale too.
    return QString::fromStdString(std::system_category().message(error));
}

// Walks the subfolders too and takes in hidden entries, so a temporary file with a leading dot
// counts as a leftover. A folder that does not exist gives an empty list, which the checks on a
// target that was not made rely on.
QStringList everythingIn(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    return names;
}

// Shared stage of the fault tests. A test calls open() while all is well, then causes its fault,
// then calls migrate() and checks the outcome; a fault made before open() would be met by the
// analysis instead of the migration.
class MigrationFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        arrange();
    }

    // The media, an empty collection folder and no target folder yet.
    void arrange()
    {
        // The unprivileged user must reach everything but the faults.
        QFile::setPermissions(tmp.path(), QFile::Permissions(0x7777));
        // The case loops call this again for each case, so it must bring back what an earlier one
        // removed or locked: the clip, the scenes folder and its permissions.
        media = tmp.makeFolder(QStringLiteral("media"));
        scenes = tmp.makeFolder(QStringLiteral("scenes"));
        QFile::setPermissions(scenes, QFile::Permissions(0x7777));
        target = tmp.filePath(QStringLiteral("out"));
        logo = tmp.write(QStringLiteral("media/logo.png"), QByteArray(1000, 'L'));
        // The limits below are set against these sizes: with 64 KiB the logo's 1000 bytes fit and
        // the clip's 262144 do not, with 300 KiB both do.
        clip = tmp.write(QStringLiteral("media/clip.mp4"), QByteArray(256 * 1024, 'C'));
        slides = QDir(media).filePath(QStringLiteral("slides"));
    }

    // Writes and analyses the collection; padding makes the new file larger.
    // withSlides adds a slide show of the folder media/slides.
    void open(int padding = 0, bool withSlides = false)
    {
        QByteArray slideShow;
        if (withSlides) {
            tmp.write(QStringLiteral("media/slides/a.png"), "a");
            slideShow = R"({"id":"slideshow","name":"Slides","settings":{"files":[{"value":")" +
                        slides.toUtf8() + R"("}]}},)";
        }
        const QByteArray json =
            R"({"name":"Show","pad":")" + QByteArray(padding, 'p') + R"(","sources":[)" +
            slideShow + R"({"id":"image_source","name":"Logo","settings":{"file":")" +
            logo.toUtf8() +
            R"("}},{"id":"ffmpeg_source","name":"Clip","settings":{"local_file":")" +
            clip.toUtf8() + R"("}}],"transitions":[]})";
        // Kept outside scenes, so that any entry found in scenes after a failure comes from the
        // migration.
        loaded = tmp.write(QStringLiteral("loaded/show.json"), json);
        loadedBytes = json;
        opened = openCollection(loaded);
        ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
        ASSERT_EQ(opened.analysis.catalogue.SourceCount(), withSlides ? 3 : 2);
        ASSERT_EQ(opened.analysis.catalogue.ErrorCount(), 0);
    }

    MigrationOutcome migrate()
    {
        MigrationInputs in;
        in.catalogue = opened.analysis.catalogue;
        in.JSONfile = opened.JSONfile;
        in.loadedFilePath = loaded;
        in.sceneCollectionFolder = scenes;
        in.folderDialogStart = tmp.path();
        FixedAnswers answers(target);
        // Lives until run() has returned, so the checks afterwards read the files as the user who
        // started the tests.
        const test::AsUnprivilegedUser unprivileged;
        return MigrationCommand(in, log, clock).run(answers);
    }

    // What every failed attempt must leave behind.
    void expectFailedSafely(const MigrationOutcome &outcome, const QString &logLine)
    {
        EXPECT_TRUE(log.messages.filter(logLine).size() > 0)
            << "no line with \"" << logLine.toStdString() << "\" in\n"
            << log.messages.join('\n').toStdString();
        EXPECT_EQ(outcome.result, MigrationResult::Failed);
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(log.messages.contains(QStringLiteral("Migration completed")));
        if (QDir(scenes).exists()) {
            EXPECT_EQ(everythingIn(scenes), QStringList()) << "a new or partial collection file";
        }
        // A copy in the target folder is whole or absent.
        for (const QString &copy : everythingIn(target)) {
            // The source is looked up in media by file name alone; a copy cut short differs from
            // it in its bytes.
            const QString source = QDir(media).filePath(QFileInfo(copy).fileName());
            EXPECT_EQ(test::readAll(copy), test::readAll(source)) << copy.toStdString();
        }
        EXPECT_EQ(test::readAll(loaded), loadedBytes) << "the loaded collection was written";
    }

    test::TempFolder tmp;
    QString media, scenes, target, logo, clip, slides, loaded;
    QByteArray loadedBytes;
    OpenedCollection opened;
    RecordingLog log;
    FixedClock clock;
};

} // namespace

// The control for the tests below: with no fault the same steps save, so a failure there comes
// from the fault and not from the set-up.
TEST_F(MigrationFaults, TheSameSetUpMigratesWhenNothingGoesWrong)
{
    open();
    const MigrationOutcome outcome = migrate();
    EXPECT_EQ(outcome.result, MigrationResult::Saved) << log.messages.join('\n').toStdString();
    EXPECT_TRUE(outcome.saved);
    EXPECT_EQ(test::readAll(QDir(target).filePath("clip.mp4")), test::readAll(clip));
    EXPECT_EQ(test::readAll(loaded), loadedBytes);
}

TEST_F(MigrationFaults, FailedCopiesEndRedWithNothingSaved)
{
    struct Case
    {
        const char *what;
        std::function<void()> fault;
    };
    const Case cases[] = {
        {"the target folder is read-only",
         [&] {
             // Read and search bits without write, for owner and others: the others' bits bind the
             // unprivileged user when root made the folder, the owner's when an ordinary user runs
             // the tests.
             QDir().mkpath(target);
             QFile::setPermissions(target, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther);
         }},
        {"a source file was deleted after the analysis", [&] { QFile::remove(clip); }},
        {"a source file is unreadable", [&] { QFile::setPermissions(clip, {}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        arrange();
        open();
        c.fault();
        const MigrationOutcome outcome = migrate();
        expectFailedSafely(outcome, QStringLiteral("  Copy failed"));
        // A line left from this case could satisfy the log check of the next.
        log.messages.clear();
        // Write permission must come back first, or an ordinary user could not remove the folder's
        // content. The next case then starts with no target folder, as the first did.
        QFile::setPermissions(target, QFile::Permissions(0x7777));
        QDir(target).removeRecursively();
    }
}

TEST_F(MigrationFaults, AFolderThatCannotBeListedIsAFailedCopy)
{
    open(0, true);
    QFile::setPermissions(slides, {});
    const MigrationOutcome outcome = migrate();
    QFile::setPermissions(slides, QFile::Permissions(0x7777));
    expectFailedSafely(outcome, QStringLiteral("  Copy failed - the directory cannot be read: ") +
                                    systemReason(EACCES));
    // The folder counts as one failed copy, and the logo and the clip are not counted as failures.
    EXPECT_EQ(log.messages.last(), "  Migration failed - 1 copy failed - no file saved");
}

TEST_F(MigrationFaults, AFullDiskDuringACopyLeavesNoPartialCopy)
{
    open();
    MigrationOutcome outcome;
    {
        // Set after open() and lifted with the inner scope, since it binds the whole process and
        // would hit the test's own writes as well.
        const test::FileSizeLimit diskFull(64 * 1024); // the clip has 256 KiB
        outcome = migrate();
    }
    expectFailedSafely(outcome, QStringLiteral("  Copy failed"));
    // The shared check accepts a whole copy too; here the clip must be absent, as it cannot fit.
    EXPECT_FALSE(QFile::exists(QDir(target).filePath("clip.mp4")));
}

TEST_F(MigrationFaults, ANewCollectionThatCannotBeWrittenEndsRedWithNoPartialFile)
{
    struct Case
    {
        const char *what;
        std::function<void()> fault;
        int padding = 0;
        int reason;
        bool beforeTheCopies; // refused before the first copy: nothing is copied
    };
    const Case cases[] = {
        {"the collection folder is missing", [&] { QDir(scenes).removeRecursively(); }, 0, ENOENT,
         true},
        {"the collection folder is read-only",
         [&] {
             QFile::setPermissions(scenes, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther);
         },
         0, EACCES, true},
        // The copies fit; the new collection, padded to 512 KiB, does not.
        {"the disk is full", [] {}, 512 * 1024, EFBIG, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        arrange();
        // Writes the padded collection itself, over 512 KiB, and so must come before the limit of
        // 300 KiB.
        open(c.padding);
        c.fault();
        MigrationOutcome outcome;
        {
            // For the full disk, 300 KiB lies above the clip's 256 KiB and below the 512 KiB of
            // padding, so the copies pass and only the save fails. The other cases have no padding
            // and run without a limit.
            const test::FileSizeLimit limit(c.padding ? 300 * 1024 : RLIM_INFINITY);
            outcome = migrate();
        }
        if (c.beforeTheCopies) {
            expectFailedSafely(outcome, QStringLiteral("  The new scene collection cannot be saved "
                                                       "in ") +
                                            scenes + QStringLiteral(" - ") +
                                            systemReason(c.reason));
            // Holds for a target that was made but left empty and for one that was not made. The
            // next case relies on it, since this loop does not remove the target.
            EXPECT_EQ(everythingIn(target), QStringList());
        } else {
            expectFailedSafely(outcome,
                               QStringLiteral("  Saving failed - ") + systemReason(c.reason));
            // The copies themselves are whole.
            EXPECT_EQ(test::readAll(QDir(target).filePath("clip.mp4")), test::readAll(clip));
        }
        log.messages.clear();
        QFile::setPermissions(scenes, QFile::Permissions(0x7777));
    }
}
