// The window beside the real OBS Studio, which quits and starts again while
// the window is open: each is said within a few seconds with no button
// pressed, what spoke of OBS Studio's state goes and comes back with it,
// "Open it in OBS Studio" keeps naming the collection the window saved
// last, and the collection OBS Studio saved as it quit is said.
#include "ObsFixture.h"
#include "ObsShow.h"
#include "app/LivePanel.h"
#include "app/WindowHarness.h"
#include "migration/MigrationController.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace tessary::test {
namespace {

constexpr int kFewSecondsMs = 8000;

class ObsWindow : public ObsStudioTest
{};

TEST_F(ObsWindow, TheWindowSaysOBSStoppedAndStartedWithNoButtonPressed)
{
    const QString media = temp_.filePath("media");
    ASSERT_TRUE(ObsShow::writeMedia(media));
    const QString showFile = sceneFolder() + "/Show.json";
    temp_.write(QDir(temp_.path()).relativeFilePath(showFile), ObsShow::collection("Show", media));
    ASSERT_NO_FATAL_FAILURE(startObs("Show"));

    ObsEndpoint endpoint;
    endpoint.port = obs().port();
    endpoint.password = obs().password();
    WindowHarness window(hostPathStyle(), {}, endpoint);
    QDir().mkpath(window.form->initialFolder());
    window.open(showFile);
    ASSERT_EQ(window.form->catalogue().ErrorCount(), 0);
    auto *status = window.child<QLabel>("LiveStatusLabel");
    auto *openInObs = window.child<QLabel>("OpenInObsLabel");
    auto *openIt = window.child<QPushButton>("OpenItInObsButton");
    auto *saved = window.child<QLabel>("LiveFileNote");
    const auto says = [&](const std::function<bool()> &done) {
        return QTest::qWaitFor(done, kFewSecondsMs);
    };
    ASSERT_TRUE(says([&] { return status->text() == "OBS Studio is running: Show"; }))
        << status->text().toStdString();
    EXPECT_FALSE(openInObs->isHidden());

    // A migration saves a new collection: it is offered to OBS Studio.
    window.dialogs().nextFolder = temp_.filePath("moved");
    window.dialogs().answerYes = true;
    QSignalSpy finished(&window.form->migration(), &MigrationController::attemptFinished);
    window.child<QPushButton>("MigrateButton")->click();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(30000));
    window.child<QPushButton>("Button4")->click(); // "Close"
    ASSERT_TRUE(says([&] { return !openIt->isHidden(); }));
    const QString offered = window.form->findChild<LivePanel *>("LivePanel")->switchFile();
    EXPECT_TRUE(offered.contains("Show (migrated")) << offered.toStdString();

    // OBS Studio quits (and saves the collection it has open).
    obs().noteRequest();
    obs().stop();
    ASSERT_TRUE(says([&] { return status->text() == "OBS Studio is not running."; }))
        << status->text().toStdString();
    EXPECT_TRUE(openInObs->isHidden());
    EXPECT_TRUE(openIt->isHidden());
    EXPECT_TRUE(says([&] { return !saved->isHidden(); }));
    EXPECT_EQ(saved->text(), "OBS Studio saved this collection");

    // OBS Studio starts again: said, and the saved collection offered again.
    const QString problem = obs().start("Show");
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    ASSERT_TRUE(says([&] { return status->text() == "OBS Studio is running: Show"; }))
        << status->text().toStdString();
    EXPECT_FALSE(openInObs->isHidden());
    EXPECT_FALSE(openIt->isHidden());
    EXPECT_EQ(window.form->findChild<LivePanel *>("LivePanel")->switchFile(), offered);
    obs().noteRequest();
}

} // namespace
} // namespace tessary::test
