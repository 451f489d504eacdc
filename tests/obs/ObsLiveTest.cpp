// The link to the running OBS Studio, against OBS Studio itself: a show whose
// media are missing runs; tessary-cli live check names what OBS misses; once
// the files lie elsewhere, live relink hands OBS the new paths and OBS opens
// them at once, without a restart. tessary-cli finds the port and the
// password in OBS Studio's own settings, as on a user's computer.
#include "../cli/CliProcess.h"
#include "ObsFixture.h"
#include "ObsShow.h"

#include <QDir>
#include <QFileInfo>

namespace tessary::test {
namespace {

class ObsLive : public ObsStudioTest
{
protected:
    CliRun live(const QStringList &arguments)
    {
        const CliRun run = runCli(QStringList{QStringLiteral("live")} + arguments, temp_.path());
        obs().noteRequest();
        return run;
    }
};

TEST_F(ObsLive, CheckListsWhatObsMissesAndRelinkMakesObsOpenItWithoutARestart)
{
    const QString showFile = sceneFolder() + "/Show.json";
    const QString gone = temp_.filePath("media"); // never written
    temp_.write(QDir(temp_.path()).relativeFilePath(showFile), ObsShow::collection("Show", gone));
    ASSERT_NO_FATAL_FAILURE(startObs("Show"));

    const CliRun check = live({"check"});
    const std::string said = (check.out + check.err).toStdString();
    EXPECT_EQ(check.exitCode, 1) << said;
    EXPECT_TRUE(check.out.contains("OBS Studio (running): Show")) << said;
    EXPECT_EQ(check.out.count("Used in: Main\n"), 3) << said;
    const QMap<QString, QString> items = ObsShow::items();
    for (const QString &file : items)
        EXPECT_TRUE(check.out.contains((gone + u'/' + file).toUtf8())) << said;
    // Nothing but the show's three media is missing.
    EXPECT_EQ(check.out.count("ERROR - item not found"), items.size()) << said;

    // The files turn up in another folder, deeper down.
    const QString found = temp_.filePath("found/show/media");
    ASSERT_TRUE(ObsShow::writeMedia(found));
    const CliRun relink = live({"relink", temp_.filePath("found")});
    EXPECT_EQ(relink.exitCode, 0) << (relink.out + relink.err).toStdString();

    // OBS holds the new paths and has opened every file, still running the
    // same collection on the same connection: nothing restarted.
    QString problem;
    const QMap<QString, ObsInput> inputs = waitUntilOpened(session(), 20000, problem);
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_EQ(inputs.keys(), items.keys());
    const QString newFolder = QFileInfo(found).canonicalFilePath() + u'/';
    for (auto input = inputs.cbegin(); input != inputs.cend(); ++input) {
        SCOPED_TRACE(input.key().toStdString());
        EXPECT_GT(input->opened, 0);
        ASSERT_EQ(input->paths.size(), 1);
        EXPECT_TRUE(input->paths[0].startsWith(newFolder)) << input->paths[0].toStdString();
        EXPECT_EQ(QFileInfo(input->paths[0]).fileName(), items.value(input.key()));
    }
    EXPECT_EQ(currentCollection(session()), "Show");
    EXPECT_TRUE(obs().isRunning());

    const CliRun again = live({"check"});
    EXPECT_EQ(again.exitCode, 0) << (again.out + again.err).toStdString();
}

} // namespace
} // namespace tessary::test
