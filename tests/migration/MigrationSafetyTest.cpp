// Nothing the commands write ever replaces a file: a new collection whose
// name is taken gets the next free one, a copy takes its name only when it
// is complete, a stop leaves nothing cut off, and an attempt that could not
// save is refused before its first copy.
#include "MigrationFixture.h"
#include "analysis/NewCollectionFile.h"
#include "core/NewCollectionNames.h"
#include "migration/Unpacking.h"
#include "platform/FileSystem.h"
#include "support/PathStyles.h"

#include <QDir>
#include <cstring>
#include <functional>
#include <iostream>
#ifndef _WIN32
#include <unistd.h>
#endif

using namespace tessary;
using namespace tessary::test;

namespace {

const QString kCollection = QStringLiteral(R"({
    "name": "Show",
    "sources": [
        {"id": "image_source", "name": "Logo", "settings": {"file": "M/logo.png"}},
        {"id": "ffmpeg_source", "name": "Clip", "settings": {"local_file": "M/clip2.mp4"}}
    ],
    "transitions": []
})");

class MigrationSafetyTest : public MigrationFixture, public ::testing::WithParamInterface<PathStyle>
{
protected:
    void SetUp() override
    {
        MigrationFixture::SetUp();
        useStyle(GetParam());
        load(kCollection);
        mediaFile("logo.png", "the logo");
        addRow("Logo", "logo.png");
    }

    // A path in the folder, in the test's style.
    QString in(const QString &folder, const QString &name) const
    {
        return withTrailingSeparator(folder, style) + name;
    }

    // Every entry of the real folder that holds the target's files.
    QStringList targetEntries() const
    {
        const QString folder = workingFolder ? tmp.path() : target;
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

// Two saves of one name in one second (the same clock): both are kept, the
// second under " (2)", and the first keeps its bytes. For every command
// that saves a collection.
TEST_P(MigrationSafetyTest, TwoSavesOfOneNameInOneSecondAreBothKept)
{
    struct Command
    {
        const char *name;
        std::function<QString()> save; // the file it saved
    };
    const auto migration = [&](bool pack) {
        MigrationInputs inputs = this->inputs();
        inputs.pack = pack;
        log.messages.clear();
        const MigrationOutcome outcome = MigrationCommand(inputs, log, clock).run(questions);
        EXPECT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
        return outcome.newFilePath;
    };
    const auto newCollection = [&](const QString &word) {
        const SavedCollection saved = saveAsNewCollection(
            JSONfile, loadedPath, scenes, newCollectionSuffix(word, clock.now()), style);
        EXPECT_TRUE(saved.saved) << saved.error.toStdString();
        return saved.path;
    };
    const Command commands[] = {
        {"migrate", [&] { return migration(false); }},
        {"pack", [&] { return migration(true); }},
        {"relink", [&] { return newCollection(QStringLiteral("relinked")); }},
        {"unpack",
         [&] {
             HeldText packed = JSONfile;
             packed.setText(QString(JSONfile.text()).replace(mediaJson, QStringLiteral("./")));
             const UnpackOutcome unpacked =
                 unpackCollection(loadedPath, packed, scenes, clock.now(), style);
             EXPECT_TRUE(unpacked.saved) << unpacked.saveError.toStdString();
             return unpacked.newFilePath;
         }},
    };
    for (const Command &command : commands) {
        SCOPED_TRACE(command.name);
        const QString first = command.save();
        const QByteArray firstBytes = readAll(first);
        ASSERT_FALSE(firstBytes.isEmpty());
        const QString second = command.save();
        EXPECT_NE(second, first);
        EXPECT_EQ(second, first.chopped(5) + " (2).json");
        EXPECT_EQ(readAll(first), firstBytes) << "the first collection was replaced";
        EXPECT_FALSE(readAll(second).isEmpty());
        if (QStringLiteral("migrate") == QLatin1String(command.name)) {
            EXPECT_TRUE(
                log.messages.contains("  A file of that name already exists - saved as " + second));
        }
    }
}

TEST_P(MigrationSafetyTest, AnAttemptThatCouldNotSaveIsRefusedBeforeAnyCopy)
{
    // Windows style on this host: a missing real folder above the name.
    std::vector<QString> unwritable = {workingFolder ? tmp.filePath("missing") + "/E:\\Scenes"
                                                     : in(scenes, "missing")};
    if (!workingFolder) {
        // A path whose parent is a file, which nobody can make a folder of.
        unwritable.push_back(put(in(scenes, "a file"), "x") + "/scenes");
#ifndef _WIN32
        if (::geteuid() != 0) {
            const QString readOnly = tmp.makeFolder(QStringLiteral("read-only"));
            QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
            unwritable.push_back(readOnly);
        } else {
            std::cout << "[ NOTE     ] a read-only collection folder is not tried: root writes "
                         "into any folder\n";
        }
#endif
    }
    for (const QString &folder : unwritable) {
        SCOPED_TRACE(folder.toStdString());
        scenes = folder;
        const MigrationOutcome outcome = migrate();
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(outcome.result, MigrationResult::Failed);
        ASSERT_GE(log.messages.size(), 2);
        EXPECT_TRUE(log.messages[log.messages.size() - 2].startsWith(
            "  The new scene collection cannot be saved in " + folder + " - "))
            << log.messages[log.messages.size() - 2].toStdString();
        EXPECT_EQ(log.messages.last(), "  Migration failed - the scene collection folder cannot "
                                       "be written - no file saved");
        EXPECT_FALSE(log.messages.join('\n').contains("  Copy Src: "));
        EXPECT_FALSE(QFileInfo::exists(in(target, "logo.png")));
    }
}

#ifndef _WIN32 // Windows copies a file in one call: a stop cannot cut it short
// A stop while a file is being copied: the copy ends at once, nothing of it
// stays behind, nothing is saved.
TEST_P(MigrationSafetyTest, AStopCutsTheRunningCopyShortAndLeavesNothingBehind)
{
    mediaFile("clip2.mp4", QByteArray(12 * 1024 * 1024, 'v'));
    addRow("Clip", "clip2.mp4");
    MigrationCommand command(inputs(), log, clock);
    const std::optional<MigrationPlan> plan = command.prepare(questions);
    ASSERT_TRUE(plan.has_value());
    const MigrationOutcome outcome = command.execute(*plan, [&](const MigrationProgress &p) {
        if (p.filesDone == 1 && p.bytesDone > quint64(std::strlen("the logo")))
            command.requestStop(); // the clip's first bytes are copied
    });

    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.result, MigrationResult::Stopped);
    EXPECT_EQ(log.messages.last(), "  Migration failed - stopped on request - no file saved");
    EXPECT_FALSE(log.messages.contains("  Copy failed"));
    EXPECT_FALSE(QFileInfo::exists(in(target, "clip2.mp4")));
    EXPECT_EQ(readAll(in(target, "logo.png")), "the logo");
    for (const QString &entry : targetEntries())
        EXPECT_FALSE(entry.contains(".tessary-partial-")) << entry.toStdString();
    EXPECT_FALSE(QFileInfo::exists(newFilePath()));
}
#endif

INSTANTIATE_TEST_SUITE_P(PathStyles, MigrationSafetyTest, bothPathStyles(), pathStyleName);

// The same attempt, on the real folders of this host only: what a killed
// attempt left in the target folder, and a pack's instructions.
using MigrationSafetyHostTest = MigrationFixture;

TEST_F(MigrationSafetyHostTest, UnfinishedCopiesOfAKilledAttemptAreRemovedByTheNext)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "image_source", "name": "Logo", "settings": {"file": "M/logo.png"}},
        {"id": "slideshow", "name": "Slides", "settings": {"files": [{"value": "M/slides"}]}}
    ], "transitions": []})"));
    mediaFile("logo.png", "the logo");
    mediaFile("slides/a.png", "a");
    addRow("Logo", "logo.png");
    addRow("Slides", "slides");
    const QString killed = tmp.write("out/.tessary-partial-4242-0-17", "cut off");
    tmp.write("out/slides/.tessary-partial-4242-1-18", "cut off");
    tmp.write("out/.tessary-partial-4242-2-19/kept.png", "a folder of that name is no leftover");

    const MigrationOutcome outcome = migrate();
    ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_EQ(QDir(targetDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".tessary-partial-4242-2-19", "logo.png", "slides"}));
    EXPECT_EQ(QDir(targetDir() + "slides")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"a.png"}));
    EXPECT_TRUE(
        log.messages.contains("  Removed 1 unfinished copy left by an interrupted attempt"));
    EXPECT_TRUE(
        log.messages.contains("     Removed 1 unfinished copy left by an interrupted attempt"));
}

// The pack's instructions never take the place of a file: not of the loaded
// collection named README.txt, not of a medium of that name.
TEST_F(MigrationSafetyHostTest, PackInstructionsTakeAFreeNameAndReplaceNothing)
{
    const QString bundle = tmp.filePath(QStringLiteral("bundle"));
    questions.folder = bundle;
    // The bundle's path goes in after the media folder's placeholder is
    // spelled out: a temporary folder's name may itself hold "M/".
    const QString collection = QString(kCollection)
                                   .replace(QStringLiteral("M/"), mediaJson)
                                   .replace(mediaJson + QStringLiteral("logo.png"),
                                            bundle + QStringLiteral("/README.txt"));
    for (const bool loadedIsTheReadme : {true, false}) {
        SCOPED_TRACE(loadedIsTheReadme);
        QDir(bundle).removeRecursively();
        QDir().mkpath(bundle);
        catalogue = Catalogue();
        catalogue.CollectionName = QStringLiteral("Show");
        if (loadedIsTheReadme) {
            // The collection lies in the bundle folder under the name README.txt.
            loadBytes(kCollection.toUtf8(), QStringLiteral("README.txt"));
            loadedPath = bundle + QStringLiteral("/README.txt");
            put(loadedPath, loadedBytes);
        } else {
            // A medium of the collection is the bundle folder's README.txt.
            loadBytes(collection.toUtf8());
            put(bundle + QStringLiteral("/README.txt"), "a medium's text");
            catalogue.SourceList.add(row("Logo", bundle + QStringLiteral("/README.txt"),
                                         bundle + QStringLiteral("/README.txt")));
        }
        const QByteArray readmeBefore = readAll(bundle + QStringLiteral("/README.txt"));
        MigrationInputs in = inputs();
        in.pack = true;
        log.messages.clear();
        const MigrationOutcome outcome = MigrationCommand(in, log, clock).run(questions);
        ASSERT_TRUE(outcome.saved) << log.messages.join('\n').toStdString();

        EXPECT_EQ(readAll(bundle + QStringLiteral("/README.txt")), readmeBefore);
        const QString instructions = bundle + QStringLiteral("/README (2).txt");
        EXPECT_TRUE(log.messages.contains("  Instructions written to " + instructions));
        EXPECT_TRUE(readAll(instructions)
                        .contains(("\"" + lastPart(outcome.newFilePath, style) + "\"").toUtf8()));
    }
}

} // namespace
