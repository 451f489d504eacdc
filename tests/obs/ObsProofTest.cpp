// The proof that the collections the command-line companion saves work in
// OBS Studio itself: after migrate, after pack and unpack in a moved folder,
// and after relink, the real OBS Studio opens the new collection and every
// source finds and opens its file in the new place, while the old files are
// gone.
#include "../cli/CliProcess.h"
#include "ObsFixture.h"
#include "ObsShow.h"

#include <QDir>
#include <QFileInfo>

namespace tessary::test {
namespace {

enum class Command
{
    Migrate,
    PackThenUnpack,
    Relink,
};

std::string commandName(Command command)
{
    switch (command) {
    case Command::Migrate:
        return "Migrate";
    case Command::PackThenUnpack:
        return "PackThenUnpack";
    case Command::Relink:
        return "Relink";
    }
    return {};
}

void PrintTo(Command command, std::ostream *out)
{
    *out << commandName(command);
}

class ObsOpensWhatTheCliSaved : public ObsStudioTest, public ::testing::WithParamInterface<Command>
{
protected:
    // Runs tessary-cli in the test's folder; its output goes into the
    // failure message.
    void cli(const QStringList &arguments)
    {
        const CliRun run = runCli(arguments, temp_.path());
        ASSERT_EQ(run.exitCode, 0) << arguments.join(u' ').toStdString() << '\n'
                                   << run.out.toStdString() << run.err.toStdString();
    }
};

TEST_P(ObsOpensWhatTheCliSaved, EveryFileOpensFromItsNewPlace)
{
    const QString showFile = sceneFolder() + "/Show.json";
    const QString oldMedia = temp_.filePath("media");
    // Where the files must be found afterwards.
    QString newMedia;
    switch (GetParam()) {
    case Command::Migrate:
        ASSERT_TRUE(ObsShow::writeMedia(oldMedia));
        temp_.write(QDir(temp_.path()).relativeFilePath(showFile),
                    ObsShow::collection("Show", oldMedia));
        ASSERT_NO_FATAL_FAILURE(cli({"migrate", showFile, temp_.filePath("moved")}));
        newMedia = temp_.filePath("moved");
        break;
    case Command::PackThenUnpack: {
        ASSERT_TRUE(ObsShow::writeMedia(oldMedia));
        temp_.write(QDir(temp_.path()).relativeFilePath(showFile),
                    ObsShow::collection("Show", oldMedia));
        ASSERT_NO_FATAL_FAILURE(cli({"pack", showFile, temp_.filePath("bundle")}));
        // The bundle goes to another place, as to another computer.
        temp_.makeFolder("elsewhere");
        ASSERT_TRUE(QDir().rename(temp_.filePath("bundle"), temp_.filePath("elsewhere/bundle")));
        const QStringList packed =
            QDir(temp_.filePath("elsewhere/bundle")).entryList({"*.json"}, QDir::Files);
        ASSERT_EQ(packed.size(), 1);
        ASSERT_NO_FATAL_FAILURE(cli({"unpack", temp_.filePath("elsewhere/bundle/" + packed[0])}));
        newMedia = temp_.filePath("elsewhere/bundle/media");
        break;
    }
    case Command::Relink:
        // The collection names files that are not where it says; they lie
        // deeper in another folder.
        ASSERT_TRUE(ObsShow::writeMedia(temp_.filePath("found/show/media")));
        temp_.write(QDir(temp_.path()).relativeFilePath(showFile),
                    ObsShow::collection("Show", oldMedia));
        ASSERT_NO_FATAL_FAILURE(cli({"relink", showFile, temp_.filePath("found")}));
        newMedia = temp_.filePath("found/show/media");
        break;
    }
    // OBS must not find anything in the old place.
    QDir(oldMedia).removeRecursively();

    QStringList names = savedCollectionNames();
    ASSERT_EQ(names.size(), 2) << names.join(", ").toStdString();
    names.removeAll("Show");
    ASSERT_EQ(names.size(), 1);
    ASSERT_NO_FATAL_FAILURE(startObs(names[0]));

    QString problem;
    const QMap<QString, ObsInput> inputs = waitUntilOpened(session(), 20000, problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(inputs.keys(), ObsShow::items().keys());
    const QString newFolder = QFileInfo(newMedia).canonicalFilePath() + u'/';
    for (auto input = inputs.cbegin(); input != inputs.cend(); ++input) {
        SCOPED_TRACE(input.key().toStdString());
        EXPECT_GT(input->opened, 0);
        ASSERT_EQ(input->paths.size(), 1);
        const QString path = input->paths[0];
        EXPECT_TRUE(path.startsWith(newFolder)) << path.toStdString();
        EXPECT_EQ(QFileInfo(path).fileName(), ObsShow::items().value(input.key()));
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, ObsOpensWhatTheCliSaved,
                         ::testing::Values(Command::Migrate, Command::PackThenUnpack,
                                           Command::Relink),
                         [](const ::testing::TestParamInfo<Command> &info) {
                             return commandName(info.param);
                         });

} // namespace
} // namespace tessary::test
