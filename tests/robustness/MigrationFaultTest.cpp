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
#include <functional>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

QStringList everythingIn(const QString &folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << it.next();
    return names;
}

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
        media = tmp.makeFolder(QStringLiteral("media"));
        scenes = tmp.makeFolder(QStringLiteral("scenes"));
        QFile::setPermissions(scenes, QFile::Permissions(0x7777));
        target = tmp.filePath(QStringLiteral("out"));
        logo = tmp.write(QStringLiteral("media/logo.png"), QByteArray(1000, 'L'));
        clip = tmp.write(QStringLiteral("media/clip.mp4"), QByteArray(256 * 1024, 'C'));
    }

    // Writes and analyses the collection; padding makes the new file larger.
    void open(int padding = 0)
    {
        const QByteArray json =
            R"({"name":"Show","pad":")" + QByteArray(padding, 'p') +
            R"(","sources":[{"id":"image_source","name":"Logo","settings":{"file":")" +
            logo.toUtf8() +
            R"("}},{"id":"ffmpeg_source","name":"Clip","settings":{"local_file":")" +
            clip.toUtf8() + R"("}}],"transitions":[]})";
        loaded = tmp.write(QStringLiteral("loaded/show.json"), json);
        loadedBytes = json;
        opened = openCollection(loaded);
        ASSERT_TRUE(opened.analysis.ok()) << opened.analysis.failure.toStdString();
        ASSERT_EQ(opened.analysis.catalogue.SourceCount(), 2);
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
        const test::AsUnprivilegedUser unprivileged;
        return MigrationCommand(in, log, clock).run(answers);
    }

    // What every failed attempt must leave behind.
    void expectFailedSafely(const MigrationOutcome &outcome, const QString &logLine)
    {
        EXPECT_TRUE(log.messages.filter(logLine).size() > 0)
            << "no line with \"" << logLine.toStdString() << "\" in\n"
            << log.messages.join('\n').toStdString();
        EXPECT_EQ(outcome.colour, StripColour::Red);
        EXPECT_FALSE(outcome.saved);
        EXPECT_FALSE(log.messages.contains(QStringLiteral("Migration completed")));
        if (QDir(scenes).exists()) {
            EXPECT_EQ(everythingIn(scenes), QStringList()) << "a new or partial collection file";
        }
        // A copy in the target folder is whole or absent.
        for (const QString &copy : everythingIn(target)) {
            const QString source = QDir(media).filePath(QFileInfo(copy).fileName());
            EXPECT_EQ(test::readAll(copy), test::readAll(source)) << copy.toStdString();
        }
        EXPECT_EQ(test::readAll(loaded), loadedBytes) << "the loaded collection was written";
    }

    test::TempFolder tmp;
    QString media, scenes, target, logo, clip, loaded;
    QByteArray loadedBytes;
    OpenedCollection opened;
    RecordingLog log;
    FixedClock clock;
};

} // namespace

TEST_F(MigrationFaults, TheSameSetUpMigratesWhenNothingGoesWrong)
{
    open();
    const MigrationOutcome outcome = migrate();
    EXPECT_EQ(outcome.colour, StripColour::Green) << log.messages.join('\n').toStdString();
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
        log.messages.clear();
        QFile::setPermissions(target, QFile::Permissions(0x7777));
        QDir(target).removeRecursively();
    }
}

TEST_F(MigrationFaults, AFullDiskDuringACopyLeavesNoPartialCopy)
{
    open();
    MigrationOutcome outcome;
    {
        const test::FileSizeLimit diskFull(64 * 1024); // the clip has 256 KiB
        outcome = migrate();
    }
    expectFailedSafely(outcome, QStringLiteral("  Copy failed"));
    EXPECT_FALSE(QFile::exists(QDir(target).filePath("clip.mp4")));
}

TEST_F(MigrationFaults, ANewCollectionThatCannotBeWrittenEndsRedWithNoPartialFile)
{
    struct Case
    {
        const char *what;
        std::function<void()> fault;
        int padding = 0;
        const char *reason;
    };
    const Case cases[] = {
        {"the collection folder is missing", [&] { QDir(scenes).removeRecursively(); }, 0,
         "No such file or directory"},
        {"the collection folder is read-only",
         [&] {
             QFile::setPermissions(scenes, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther);
         },
         0, "Permission denied"},
        // The copies fit; the new collection, padded to 512 KiB, does not.
        {"the disk is full", [] {}, 512 * 1024, "File too large"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        arrange();
        open(c.padding);
        c.fault();
        MigrationOutcome outcome;
        {
            const test::FileSizeLimit limit(c.padding ? 300 * 1024 : RLIM_INFINITY);
            outcome = migrate();
        }
        expectFailedSafely(outcome, QStringLiteral("  Saving failed - "));
        EXPECT_TRUE(log.messages.last().contains(QString::fromUtf8(c.reason)))
            << log.messages.last().toStdString();
        // The copies themselves are whole.
        EXPECT_EQ(test::readAll(QDir(target).filePath("clip.mp4")), test::readAll(clip));
        log.messages.clear();
        QFile::setPermissions(scenes, QFile::Permissions(0x7777));
    }
}
