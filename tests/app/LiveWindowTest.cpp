// The window beside a running OBS Studio (a stand-in): the live status, the
// loaded collection recognised as the open one, OBS Studio's current paths
// taken into the analysis, accepted paths applied in OBS Studio with the
// question while it streams, OBS Studio quitting and starting again with no
// button pressed, and a stalled OBS Studio that leaves the window free.
// These compare paths OBS Studio holds with real files, so they run in the
// host's path style; the loaded file saved again runs in both.
#include "app/LivePanel.h"
#include "app/OpenItemTab.h"
#include "app/StartPage.h"
#include "app/StatusLineLabel.h"
#include "app/WindowHarness.h"
#include "review/PreviewPane.h"
#include "review/ReviewModel.h"
#include "support/FakeObs.h"
#include "support/PathStyles.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;
using namespace std::chrono_literals;

namespace {

ObsEndpoint endpointOf(const FakeObs &obs)
{
    ObsEndpoint e;
    e.port = obs.port();
    e.password = obs.password;
    return e;
}

FakeObs::Input imageInput(const QString &name, const QString &path)
{
    FakeObs::Input i;
    i.name = name;
    i.kind = QStringLiteral("image_source");
    i.settings = {{"file", path}};
    return i;
}

TEST(LiveWindowTest, TheRunningCollectionIsMarkedAndItsCurrentPathsCanBeTaken)
{
    FakeObs obs;
    obs.password = QStringLiteral("pw");
    WindowHarness window(hostPathStyle(), {}, endpointOf(obs));
    const QString now = window.picture("now/logo.png", {8, 8});
    obs.inputs << imageInput("Logo", now);
    const QString loaded =
        window.collection("Show.json", "Show", {{"Logo", window.place("before/logo.png")}});
    auto *panel = window.form->findChild<LivePanel *>("LivePanel");
    ASSERT_NE(panel, nullptr);
    QSignalSpy differing(panel, &LivePanel::differingSourcesChanged);
    window.open(loaded);
    ASSERT_EQ(window.form->catalogue().ErrorCount(), 1);

    auto *status = window.child<QLabel>("LiveStatusLabel");
    auto *openInObs = window.child<QLabel>("OpenInObsLabel");
    auto *differences = window.child<QLabel>("LiveDifferencesLabel");
    auto *useObs = window.child<QPushButton>("UseObsNowButton");
    ASSERT_TRUE(status && openInObs && differences && useObs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !useObs->isHidden() && useObs->isEnabled(); }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(status->text(), "OBS Studio is running: Show");
    EXPECT_FALSE(openInObs->isHidden());
    EXPECT_EQ(openInObs->text(), "\u2713 OBS Studio has this collection open");
    EXPECT_EQ(differences->text(), "OBS Studio holds other paths than the file for 1 row");
    EXPECT_TRUE(qobject_cast<StatusLineLabel *>(differences)->details().contains(now));
    ASSERT_FALSE(differing.isEmpty());
    EXPECT_EQ(differing.last().at(0).toStringList(), QStringList{"Logo"});
    const ReviewModel &rows = window.form->reviewModel();
    const QModelIndex logoStatus = rows.index(0, ReviewModel::StatusColumn);
    EXPECT_EQ(rows.data(logoStatus).toString(),
              "file not found - OBS Studio holds another path now");

    useObs->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.form->catalogue().ErrorCount() == 0; }, 5000));
    EXPECT_EQ(window.form->catalogue().SourceList[1].Filename, now);
    // The rows now agree with OBS Studio: none is marked any more.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return differing.last().at(0).toStringList().isEmpty(); }, 5000));
    EXPECT_EQ(rows.data(rows.index(0, ReviewModel::StatusColumn)).toString(), "file exists");

    // Another collection open in OBS Studio: no mark.
    obs.currentCollection = QStringLiteral("Other");
    window.child<QPushButton>("LiveRefreshButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().endsWith("Other"); }, 5000));
    EXPECT_TRUE(openInObs->isHidden());
}

TEST(LiveWindowTest, TheStartPageMarksTheCollectionOBSHasOpen)
{
    FakeObs obs;
    WindowHarness window(hostPathStyle(),
                         {{"config/obs-studio/basic/scenes", CollectionFolderKind::Ordinary}},
                         endpointOf(obs));
    window.collection("config/obs-studio/basic/scenes/Show.json", "Show", {});
    window.collection("config/obs-studio/basic/scenes/Other.json", "Other", {});
    auto *page = window.form->findChild<StartPage *>();
    ASSERT_NE(page, nullptr);
    page->refresh();
    page->waitForListing();
    ASSERT_EQ(page->list()->rowCount(), 2);
    window.child<QPushButton>("LiveRefreshButton")->click();
    auto textOf = [&](const QString &name) {
        for (int row = 0; row < page->list()->rowCount(); ++row) {
            const QString text = page->list()->item(row, StartPage::NameColumn)->text();
            if (text.startsWith(name + " ") || text == name)
                return text;
        }
        return QString();
    };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return textOf("Show") == "Show  \u2713 open in OBS Studio"; }, 5000))
        << textOf("Show").toStdString();
    EXPECT_EQ(textOf("Other"), "Other");

    obs.currentCollection = QStringLiteral("Other");
    window.child<QPushButton>("LiveRefreshButton")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return textOf("Other") == "Other  \u2713 open in OBS Studio"; }, 5000));
    EXPECT_EQ(textOf("Show"), "Show");
}

TEST(LiveWindowTest, AcceptedPathsGoToOBSOnlyAfterYesWhileItStreams)
{
    FakeObs obs;
    WindowHarness window(hostPathStyle(), {}, endpointOf(obs));
    const QString gone = window.place("before/logo.png");
    const QString found = window.picture("found/logo.png", {8, 8});
    obs.inputs << imageInput("Logo", gone);
    obs.streaming = true;
    window.open(window.collection("Show.json", "Show", {{"Logo", gone}}));

    auto *panel = window.form->findChild<LivePanel *>("LivePanel");
    auto *status = window.child<QLabel>("LiveStatusLabel");
    auto *apply = window.child<QPushButton>("ApplyInObsButton");
    ASSERT_TRUE(panel && apply);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains("(streaming)"); }, 5000));
    // A preview's sound would be heard on the stream.
    EXPECT_TRUE(window.form->openItemTab()->preview()->startsMuted());
    QTest::qWait(100); // the comparison of paths that follows
    panel->offerChoices({{gone, found}});
    ASSERT_FALSE(apply->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return apply->isEnabled(); }, 5000));

    window.dialogs().answerYes = false;
    apply->click();
    EXPECT_EQ(window.dialogs().questions.size(), 1);
    QTest::qWait(100);
    EXPECT_EQ(obs.input("Logo")->settings.value("file").toString(), gone);

    window.dialogs().answerYes = true;
    apply->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("OBS Studio took"); }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(status->text(), "OBS Studio took the new paths; 0 still missing");
    // Spelled as OBS Studio writes paths: with slashes on Windows too.
    EXPECT_EQ(obs.input("Logo")->settings.value("file").toString(),
              QString(found).replace(u'\\', u'/'));
    EXPECT_TRUE(apply->isHidden());
}

TEST(LiveWindowTest, OpenItInOBSClaimsASwitchOnlyWhenOBSSaysItHappened)
{
    for (const bool switches : {true, false}) {
        FakeObs obs;
        obs.switchesCollections = switches;
        obs.collections << QStringLiteral("Show (relinked 2026.12.15.10.00.00)");
        WindowHarness window(hostPathStyle(), {}, endpointOf(obs));
        const QString saved =
            window.collection("Show (relinked).json", "Show (relinked 2026.12.15.10.00.00)", {});
        auto *panel = window.form->findChild<LivePanel *>("LivePanel");
        auto *status = window.child<QLabel>("LiveStatusLabel");
        auto *openIt = window.child<QPushButton>("OpenItInObsButton");
        ASSERT_TRUE(panel && openIt);
        panel->setSwitchWait(300ms);
        panel->offerSwitch(saved);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !openIt->isHidden() && openIt->isEnabled(); }, 5000));
        openIt->click();
        if (switches) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return status->text().startsWith("OBS Studio is running: Show (relinked"); },
                5000))
                << status->text().toStdString();
            EXPECT_TRUE(openIt->isHidden());
        } else {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return status->text().startsWith("OBS Studio did not switch"); }, 5000))
                << status->text().toStdString();
            EXPECT_EQ(status->text(),
                      "OBS Studio did not switch to \"Show (relinked 2026.12.15.10.00.00)\". "
                      "Restart OBS Studio, or pick it from OBS Studio's Scene Collection menu "
                      "after the restart.");
            EXPECT_EQ(obs.currentCollection, "Show");

            // In the narrowest window the sentence ends in "…" beside the
            // buttons and shows whole in its tool tip.
            window.form->resize(window.form->minimumSize());
            window.form->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
            auto *line = qobject_cast<StatusLineLabel *>(status);
            ASSERT_TRUE(line);
            EXPECT_NE(line->shownText(), status->text());
            EXPECT_TRUE(line->toolTipText().contains(status->text()));
            const auto inPanel = [panel](const QWidget *w) {
                return QRect(w->mapTo(panel, QPoint()), w->size());
            };
            for (QPushButton *button : panel->findChildren<QPushButton *>()) {
                if (button->isVisible()) {
                    EXPECT_FALSE(inPanel(status).intersects(inPanel(button)))
                        << button->objectName().toStdString();
                }
            }
        }
    }
}

TEST(LiveWindowTest, ConnectToAsksTheTypedAddressAndThePasswordItWants)
{
    FakeObs obs; // on a free port, never OBS Studio's own 4455
    obs.password = QStringLiteral("pässwörd");
    obs.currentCollection = QStringLiteral("Elsewhere");
    obs.collections = QStringList{QStringLiteral("Elsewhere")};
    WindowHarness window; // its own settings point where nothing listens
    auto *status = window.child<QLabel>("LiveStatusLabel");
    auto *connectTo = window.child<QPushButton>("LiveConnectButton");
    ASSERT_TRUE(status && connectTo);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return status->text() == "OBS Studio is not running."; }, 5000))
        << status->text().toStdString();

    // A saved collection is not offered to an OBS Studio that does not run.
    auto *panel = window.form->findChild<LivePanel *>("LivePanel");
    auto *openIt = window.child<QPushButton>("OpenItInObsButton");
    ASSERT_TRUE(panel && openIt);
    panel->offerSwitch(window.collection("Saved.json", "Elsewhere (saved)", {}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connectTo->isEnabled(); }, 5000));
    EXPECT_TRUE(openIt->isHidden());

    // Cancelled: nothing changes.
    window.dialogs().nextAddress.reset();
    connectTo->click();
    QTest::qWait(100);
    EXPECT_EQ(status->text(), "OBS Studio is not running.");

    const QString where = QStringLiteral("127.0.0.1:%1").arg(obs.port());
    window.dialogs().nextAddress = ServerAddress{QStringLiteral("127.0.0.1"), obs.port()};
    window.dialogs().passwords = QStringList{"wrong", obs.password};
    ASSERT_TRUE(QTest::qWaitFor([&] { return connectTo->isEnabled(); }, 5000));
    connectTo->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return status->text() == "OBS Studio is running: Elsewhere"; }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(
        window.dialogs().passwordQuestions,
        QStringList({"OBS Studio at " + where + " asks for its WebSocket password:",
                     "OBS Studio at " + where + " refused the password. Its WebSocket password:"}));
    EXPECT_FALSE(openIt->isHidden()); // now there is an OBS Studio to switch
    // Asking again after the connection was lost goes to the same place,
    // without asking for the password again.
    obs.dropClients();
    obs.currentCollection = QStringLiteral("Again");
    QTest::qWait(100); // the window's side sees the connection end
    window.child<QPushButton>("LiveRefreshButton")->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return status->text() == "OBS Studio is running: Again"; }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(window.dialogs().passwordQuestions.size(), 2);

    // No password given: the server's refusal is what the user reads.
    FakeObs locked;
    locked.password = QStringLiteral("x");
    window.dialogs().nextAddress = ServerAddress{QStringLiteral("127.0.0.1"), locked.port()};
    connectTo->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status->text() == "OBS Studio asks for its WebSocket password."; }, 5000))
        << status->text().toStdString();
    EXPECT_EQ(window.dialogs().passwordQuestions.size(), 3);
}

TEST(LiveWindowTest, AStalledOBSLeavesTheWindowFreeAndEndsAtTheTimeLimit)
{
    FakeObs obs;
    obs.faults[QStringLiteral("GetSceneCollectionList")] = FakeObs::Fault::Silent;
    WindowHarness window(hostPathStyle(), {}, endpointOf(obs), 300ms);
    auto *status = window.child<QLabel>("LiveStatusLabel");
    auto *refresh = window.child<QPushButton>("LiveRefreshButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "Asking OBS Studio..."; }, 2000));
    // The window goes on answering meanwhile.
    const QString loaded =
        window.collection("Show.json", "Show", {{"Logo", window.place("x.png")}});
    window.open(loaded);
    EXPECT_EQ(window.form->catalogue().SourceCount(), 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status->text() == "OBS Studio did not answer in time."; }, 5000))
        << status->text().toStdString();
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_FALSE(window.child<QPushButton>("UseObsNowButton")->isVisible());

    WindowHarness nothing; // nothing listens
    auto *none = nothing.child<QLabel>("LiveStatusLabel");
    EXPECT_TRUE(QTest::qWaitFor([&] { return none->text() == "OBS Studio is not running."; }, 5000))
        << none->text().toStdString();
}

// OBS Studio quits and starts again while the window is open: each is said
// within moments, what spoke of its state goes at once (nothing can act on a
// stale look), and no look is taken while a migration holds the window.
TEST(LiveWindowTest, TheStripFollowsOBSStoppingAndStartingWithNoButtonPressed)
{
    FakeObs obs;
    WindowHarness window(hostPathStyle(), {}, endpointOf(obs));
    const QString now = window.picture("now/logo.png", {8, 8});
    obs.inputs << imageInput("Logo", now);
    window.open(window.collection("Show.json", "Show", {{"Logo", window.place("gone.png")}}));
    auto *panel = window.form->findChild<LivePanel *>("LivePanel");
    panel->setPollInterval(200ms);
    auto *status = window.child<QLabel>("LiveStatusLabel");
    auto *openInObs = window.child<QLabel>("OpenInObsLabel");
    auto *differences = window.child<QLabel>("LiveDifferencesLabel");
    auto *useObs = window.child<QPushButton>("UseObsNowButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !useObs->isHidden() && useObs->isEnabled(); }, 5000));

    obs.quit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return useObs->isHidden(); }, 1000));
    EXPECT_TRUE(openInObs->isHidden());
    EXPECT_TRUE(differences->isHidden());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return status->text() == "OBS Studio is not running."; }, 3000))
        << status->text().toStdString();
    // The last look's paths are never taken without OBS Studio.
    useObs->click();
    QTest::qWait(300);
    EXPECT_EQ(window.form->catalogue().SourceList[1].Filename, window.place("gone.png"));

    // A refused migration holds the window until "Close": no look meanwhile.
    window.child<QPushButton>("MigrateButton")->click();
    ASSERT_TRUE(window.form->inMigrationState());
    ASSERT_TRUE(obs.startAgain());
    const int asked = int(obs.received.size());
    QTest::qWait(800);
    EXPECT_EQ(status->text(), "OBS Studio is not running.");
    EXPECT_EQ(obs.received.size(), asked);

    window.child<QPushButton>("Button4")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status->text() == "OBS Studio is running: Show" && !useObs->isHidden(); },
        3000))
        << status->text().toStdString();
    EXPECT_FALSE(openInObs->isHidden());

    // Another collection in OBS Studio, streaming: said from its events.
    obs.currentCollection = QStringLiteral("Other");
    obs.streaming = true;
    obs.sendEvent("CurrentSceneCollectionChanged", {{"sceneCollectionName", "Other"}});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return status->text() == "OBS Studio is running: Other (streaming)"; }, 3000))
        << status->text().toStdString();
    EXPECT_TRUE(openInObs->isHidden());
    EXPECT_TRUE(useObs->isHidden());
}

// After the user's own relink OBS Studio still holds the file's path: the
// strip says the found path is not in OBS Studio yet and offers to send it,
// never to take OBS Studio's old one back.
TEST(LiveWindowTest, AfterTheUsersRelinkTheStripSaysWhichSideDiffers)
{
    FakeObs obs;
    WindowHarness window(hostPathStyle(), {}, endpointOf(obs));
    const QString gone = window.place("before/logo.png");
    const QString found = window.picture("found/logo.png", {8, 8});
    obs.inputs << imageInput("Logo", gone);
    obs.inputs << imageInput("Card", window.place("before/card.png"));
    window.open(window.collection("Show.json", "Show",
                                  {{"Logo", gone}, {"Card", window.place("before/card.png")}}));
    auto *panel = window.form->findChild<LivePanel *>("LivePanel");
    auto *status = window.child<QLabel>("LiveStatusLabel");
    auto *differences = window.child<QLabel>("LiveDifferencesLabel");
    auto *useObs = window.child<QPushButton>("UseObsNowButton");
    auto *apply = window.child<QPushButton>("ApplyInObsButton");
    QSignalSpy differing(panel, &LivePanel::differingSourcesChanged);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !window.child<QLabel>("OpenInObsLabel")->isHidden(); }, 5000));
    QTest::qWait(200);
    EXPECT_TRUE(differences->isHidden());

    // As "Locate missing files..." hands over its accepted choices.
    panel->offerChoices({{gone, found}});
    emit panel->useObsPaths({{gone, found}});
    window.form->waitForAnalysis();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !differences->isHidden() && apply->isEnabled() && !apply->isHidden(); },
        5000));
    EXPECT_EQ(differences->text(), "Found paths not in OBS Studio yet for 1 row");
    EXPECT_TRUE(useObs->isHidden());
    EXPECT_TRUE(differing.isEmpty() || differing.last().at(0).toStringList().isEmpty());

    // OBS Studio changes the other path itself: that side is said too.
    obs.input("Card")->settings = {{"file", window.place("elsewhere/card.png")}};
    obs.sendEvent("InputSettingsChanged", {{"inputName", "Card"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !useObs->isHidden(); }, 5000));
    EXPECT_EQ(differences->text(), "OBS Studio holds other paths than the file for 1 row; Found "
                                   "paths not in OBS Studio yet for 1 row");
    EXPECT_EQ(differing.last().at(0).toStringList(), QStringList{"Card"});

    apply->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith("OBS Studio took"); }, 5000))
        << status->text().toStdString();
    // Spelled as OBS Studio writes paths: with slashes on Windows too.
    EXPECT_EQ(obs.input("Logo")->settings.value("file").toString(),
              QString(found).replace(u'\\', u'/'));
}

// "Open it in OBS Studio" names the collection saved last and goes once
// another collection is opened.
TEST(LiveWindowTest, OpenItInOBSNamesTheCollectionSavedLastAndGoesWithIt)
{
    FakeObs obs;
    obs.collections << QStringLiteral("Saved");
    WindowHarness window(hostPathStyle(), {}, endpointOf(obs));
    auto *panel = window.form->findChild<LivePanel *>("LivePanel");
    auto *openIt = window.child<QPushButton>("OpenItInObsButton");
    const QString saved = window.collection("Saved.json", "Saved", {});
    panel->offerSwitch(saved);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !openIt->isHidden(); }, 5000));
    EXPECT_EQ(openIt->toolTip(), "Ask OBS Studio to switch to \"Saved\", saved last");

    window.open(window.collection("Other.json", "Other", {}));
    EXPECT_TRUE(openIt->isHidden());
    EXPECT_TRUE(panel->switchFile().isEmpty());
    // Opening the saved one itself keeps the offer.
    panel->offerSwitch(saved);
    window.open(saved);
    EXPECT_EQ(panel->switchFile(), saved);
}

class LoadedFileSavedTest : public ::testing::TestWithParam<PathStyle>
{};

INSTANTIATE_TEST_SUITE_P(BothStyles, LoadedFileSavedTest, bothPathStyles(), pathStyleName);

// The loaded file written again (as OBS Studio saves when it switches
// collections or quits) is said, and "Analyze again" reads it anew with the
// user's marks kept.
TEST_P(LoadedFileSavedTest, ASavedCollectionIsSaidAndAnalysedAgainOnRequest)
{
    WindowHarness window(GetParam());
    const QString logo = window.picture("media/logo.png", {4, 4});
    const QString loaded = window.collection(
        "Show.json", "Show", {{"Logo", logo}, {"Gone", window.place("media/gone.png")}});
    window.open(loaded);
    ASSERT_EQ(window.form->catalogue().ErrorCount(), 1);
    ReviewModel &rows = window.form->reviewModel();
    rows.setData(rows.index(0, ReviewModel::ExcludeColumn), Qt::Checked, Qt::CheckStateRole);
    auto *note = window.child<QLabel>("LiveFileNote");
    auto *again = window.child<QPushButton>("AnalyseAgainButton");
    ASSERT_TRUE(note && again);
    EXPECT_TRUE(again->isHidden());

    // The missing source removed in OBS Studio, which then saved.
    QTest::qWait(1100); // a new modification time even on coarse clocks
    window.collection("Show.json", "Show", {{"Logo", logo}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again->isHidden(); }, 5000));
    EXPECT_EQ(note->text(), "The collection's file changed on disk");
    again->click();
    window.form->waitForAnalysis();
    EXPECT_EQ(window.form->catalogue().ErrorCount(), 0);
    EXPECT_TRUE(window.form->catalogue().SourceList[1].ExludeFromMigration);
    EXPECT_TRUE(again->isHidden());
}

} // namespace
