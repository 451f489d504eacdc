// Where the window's controls lie: at start, with a collection open, when the
// window grows, at its smallest and with the dividers dragged to their ends.
// Positions are checked as the user sees them: inside the window, inside
// their parent, not on top of each other. The layout test also runs on a
// 1366 by 768 screen and on 1920 by 1080 at a scale of 2
// (tests/app/CMakeLists.txt), so everything here holds on each.
#include "app/LivePanel.h"
#include "app/ModalDialogs.h"
#include "app/StatusLineLabel.h"
#include "app/WindowHarness.h"
#include "relink/RelinkDialog.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"
#include "review/ScaledPicture.h"
#include "support/FakeObs.h"
#include "support/PathStyles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTabWidget>
#include <QTest>
#include <QtMath>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

// The named controls that must be whole and apart from their neighbours.
const char *const kHeaderControls[] = {"Button1", "Button2", "CBlogo"};
const char *const kExclusionControls[] = {"Label2", "Button3", "Button7", "Label1", "Folderlist"};
const char *const kWholeControls[] = {
    "Button1",       "Button2",       "CBlogo",          "AnalysisLabel", "Label2",
    "Button3",       "Button7",       "Label1",          "Folderlist",    "ShowMissingOnly",
    "MasterListBox", "MigrateButton", "DisplayFileImage"};
// The migration area's buttons; only some show at a time, all fit at once.
const char *const kMigrationButtons[] = {"MigrateButton", "PackButton", "LocateButton",
                                         "UnpackButton", "SaveRelinkedButton"};
const char *const kDividers[] = {"Splitter1", "Splitter2", "Splitter3"};
// The drawn arrow's bounds in the migration picture, which is 480 by 360,
// its stroke included.
const QRectF kArrowInPicture(193, 193, 92, 34);

ObsEndpoint endpointOf(const FakeObs &obs)
{
    ObsEndpoint e;
    e.port = obs.port();
    return e;
}

// A stand-in OBS Studio with another collection open, until a test changes it.
FakeObs &otherCollectionOpen(FakeObs &obs)
{
    obs.currentCollection = QStringLiteral("Elsewhere");
    obs.collections =
        QStringList{QStringLiteral("Elsewhere"), QStringLiteral("Show"), QStringLiteral("Saved")};
    return obs;
}

class WindowLayoutTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    FakeObs obs;
    WindowHarness window{GetParam(), {}, endpointOf(otherCollectionOpen(obs))};

    void SetUp() override
    {
        window.form->setDonationAddress(QStringLiteral("https://donate.invalid/"));
        window.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
        // The header says what OBS Studio answered before anything is measured.
        auto *connect = window.child<QPushButton>("LiveConnectButton");
        ASSERT_TRUE(QTest::qWaitFor([connect] { return connect->isEnabled(); }));
        settle();
    }

    QWidget *named(const char *name) const
    {
        QWidget *widget = window.child<QWidget>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // A control's rectangle in window coordinates.
    QRect placeOf(const QWidget *widget) const
    {
        return QRect(widget->mapTo(window.form.get(), QPoint()), widget->size());
    }
    QRect placeOf(const char *name) const { return placeOf(named(name)); }
    bool shown(const QWidget *widget) const { return widget->isVisibleTo(window.form.get()); }
    void settle() const
    {
        // A changed text asks each layout around it in turn, one posted
        // event a level.
        for (int level = 0; level < 6; ++level)
            QApplication::processEvents();
    }

    // Whether widget is whole: inside every widget around it up to the
    // window's page, and, when it is no larger than the window's view of the
    // page, inside that view once the page is scrolled to it.
    bool scrolledIntoViewWhole(QWidget *widget) const
    {
        auto *page = window.child<QScrollArea>("PageScrollArea");
        for (QWidget *outer = widget->parentWidget(); outer != page->viewport();
             outer = outer->parentWidget()) {
            const QRect inOuter(widget->mapTo(outer, QPoint()), widget->size());
            if (!outer->rect().contains(inOuter))
                return false;
        }
        QWidget *view = page->viewport();
        if (widget->width() > view->width() || widget->height() > view->height())
            return true; // a stretching control, as wide or high as the page
        page->ensureWidgetVisible(widget, 0, 0);
        settle();
        return QRect(view->mapTo(window.form.get(), QPoint()), view->size())
                   .contains(placeOf(widget)) &&
               window.form->rect().contains(placeOf(widget));
    }

    // The shown push buttons of the header and the current tab.
    std::vector<QPushButton *> shownButtons() const
    {
        std::vector<QPushButton *> buttons;
        for (QPushButton *button : window.form->findChildren<QPushButton *>())
            if (shown(button))
                buttons.push_back(button);
        return buttons;
    }

    // No label or button is given less room than it needs, which would cut
    // its text or push it onto its neighbours.
    void expectNothingSqueezed() const
    {
        for (QWidget *control : window.form->findChildren<QWidget *>()) {
            if (!shown(control) ||
                !(qobject_cast<QLabel *>(control) || qobject_cast<QAbstractButton *>(control)))
                continue;
            const QSize hint = control->minimumSizeHint();
            const QSize needed(control->minimumWidth() > 0 ? control->minimumWidth() : hint.width(),
                               control->minimumHeight() > 0 ? control->minimumHeight()
                                                            : hint.height());
            EXPECT_GE(control->width(), needed.width()) << control->objectName().toStdString();
            EXPECT_GE(control->height(), needed.height()) << control->objectName().toStdString();
        }
    }

    // Every shown button is whole once scrolled to, and none covers another.
    void expectButtonsReachableAndApart() const
    {
        expectNothingSqueezed();
        const auto buttons = shownButtons();
        for (QPushButton *button : buttons) {
            EXPECT_GT(button->width(), 0) << button->objectName().toStdString();
            EXPECT_TRUE(scrolledIntoViewWhole(button)) << button->objectName().toStdString();
        }
        for (std::size_t a = 0; a < buttons.size(); ++a)
            for (std::size_t b = a + 1; b < buttons.size(); ++b)
                EXPECT_FALSE(placeOf(buttons[a]).intersects(placeOf(buttons[b])))
                    << buttons[a]->objectName().toStdString() << " overlaps "
                    << buttons[b]->objectName().toStdString();
    }

    // The migration picture's arrow in window coordinates; empty while the
    // picture has no room.
    QRect arrowPlace() const
    {
        auto *image = window.child<ScaledPicture>("Image1");
        const QRect drawn = image->pictureRect();
        if (drawn.isEmpty())
            return {};
        const double scale = double(drawn.width()) / image->picture().width();
        const QRect arrow(drawn.x() + qFloor(kArrowInPicture.x() * scale),
                          drawn.y() + qFloor(kArrowInPicture.y() * scale),
                          qCeil(kArrowInPicture.width() * scale) + 1,
                          qCeil(kArrowInPicture.height() * scale) + 1);
        return QRect(image->mapTo(window.form.get(), arrow.topLeft()), arrow.size());
    }

    // All five migration buttons lie in their area, apart, off the arrow.
    void expectMigrationButtonsClearOfTheArrow() const
    {
        const QRect arrow = arrowPlace();
        for (const char *name : kMigrationButtons) {
            EXPECT_TRUE(placeOf("Layout3").contains(placeOf(name))) << name;
            EXPECT_FALSE(placeOf(name).intersects(arrow)) << name << " covers the arrow";
        }
    }

    void showAllMigrationButtons() const
    {
        for (const char *name : kMigrationButtons)
            named(name)->setVisible(true);
        settle();
    }

    // Drags a divider by the mouse; a far drag ends where the divider stops.
    void dragDivider(const char *name, int by) const
    {
        auto *handle = window.child<QSplitterHandle>(name);
        ASSERT_NE(handle, nullptr) << name;
        const QPoint from = handle->rect().center();
        const QPoint to =
            from + (handle->orientation() == Qt::Horizontal ? QPoint(by, 0) : QPoint(0, by));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, to);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        settle();
    }

    void openFixture()
    {
        std::vector<FixtureSource> sources;
        for (int i = 0; i < 30; ++i)
            sources.push_back(
                {QStringLiteral("Item %1").arg(i),
                 i == 3 ? window.place("media/gone.png")
                        : window.picture(QStringLiteral("media/p%1.png").arg(i), {4, 4})});
        window.open(window.collection("Show.json", "Show", sources));
        settle();
    }

    // Every control is whole: inside the window and inside its parent, and
    // the named neighbours do not overlap.
    void expectWholeAndApart() const
    {
        expectNothingSqueezed();
        for (const char *name : kWholeControls) {
            QWidget *widget = named(name);
            if (!widget || !shown(widget))
                continue;
            EXPECT_TRUE(scrolledIntoViewWhole(widget)) << name;
            EXPECT_GT(widget->width(), 0) << name;
            EXPECT_GT(widget->height(), 0) << name;
        }
        auto expectApart = [&](const auto &names) {
            for (std::size_t a = 0; a < std::size(names); ++a)
                for (std::size_t b = a + 1; b < std::size(names); ++b)
                    if (shown(named(names[a])) && shown(named(names[b]))) {
                        EXPECT_FALSE(placeOf(names[a]).intersects(placeOf(names[b])))
                            << names[a] << " overlaps " << names[b];
                    }
        };
        expectApart(kHeaderControls);
        expectApart(kExclusionControls);
        if (shown(named("OpenItem"))) {
            // Wrapped labels get every line they need.
            for (const char *name : {"Label1", "Label2"}) {
                auto *label = window.child<QLabel>(name);
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name;
            }
            const QRect migrate = placeOf("MigrateButton");
            EXPECT_TRUE(placeOf("Layout3").contains(migrate));
            EXPECT_FALSE(migrate.intersects(placeOf("Layout4")));
        }
        // The status line shows its letters whole.
        auto *status = window.child<QLabel>("AnalysisLabel");
        EXPECT_GE(status->contentsRect().height(), status->fontMetrics().height());
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothStyles, WindowLayoutTest, bothPathStyles(), pathStyleName);

TEST_P(WindowLayoutTest, AtStartTheWindowLiesInsideTheScreensFreeArea)
{
    settle();
    const QRect available = window.form->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window.form->frameGeometry()))
        << "frame " << window.form->frameGeometry().width() << "x"
        << window.form->frameGeometry().height();
    // The designed size wherever it fits.
    const QSize frame = window.form->frameGeometry().size() - window.form->size();
    const QSize designed(1107, 761);
    if (available.width() >= designed.width() + frame.width()) {
        EXPECT_EQ(window.form->width(), designed.width());
    }
    if (available.height() >= designed.height() + frame.height()) {
        EXPECT_EQ(window.form->height(), designed.height());
    }
    EXPECT_LE(window.form->width(), designed.width());
    EXPECT_LE(window.form->height(), designed.height());
    EXPECT_EQ(placeOf("TopLayout").topLeft(), QPoint(0, 0));
    // The header fits the window's width: its logo gives way first.
    EXPECT_EQ(window.child<QScrollArea>("PageScrollArea")->horizontalScrollBar()->maximum(), 0);
    // On the start page the status line shows once it has something to say.
    window.open(window.place("Absent.json"));
    settle();
    EXPECT_EQ(placeOf("LivePanel").top(), placeOf("TopLayout").bottom() + 1);
    EXPECT_EQ(placeOf("Layout2").top(), placeOf("LivePanel").bottom() + 1);
    // A left margin before the status text.
    EXPECT_GE(placeOf("AnalysisLabel").left(), 8);
    expectWholeAndApart();
}

TEST_P(WindowLayoutTest, TheListTakesTheExtraHeightAndItsColumnsFitTheirContent)
{
    window.form->resize(1107, 761);
    openFixture();
    auto *list = window.child<ReviewListView>("MasterListBox");
    const int listHeight = list->height();
    const int previewHeight = named("Layout4")->height();
    // At the default size more of the list shows than the preview.
    EXPECT_GT(listHeight, previewHeight);
    EXPECT_GE(list->viewport()->height() / ReviewListView::kRowHeight, 5);
    expectWholeAndApart();

    window.form->resize(1107, 1061);
    settle();
    const int listGrowth = list->height() - listHeight;
    const int previewGrowth = named("Layout4")->height() - previewHeight;
    EXPECT_GT(listGrowth, previewGrowth);
    EXPECT_GT(previewGrowth, 0); // the preview keeps a share

    QHeaderView *header = list->horizontalHeader();
    for (int column = 0; column < ReviewModel::PathColumn; ++column) {
        // No caption is cut: each column is as wide as its caption needs.
        EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column)) << column;
        // Nor is any cell's text.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QString text = list->model()->index(row, column).data().toString();
            QFont font = list->font();
            font.setBold(true); // a missing item's status is bold
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(text), header->sectionSize(column))
                << text.toStdString();
        }
    }
    // The path column takes the rest of the list's width.
    EXPECT_EQ(header->sectionViewportPosition(ReviewModel::PathColumn) +
                  header->sectionSize(ReviewModel::PathColumn),
              list->viewport()->width());
}

TEST_P(WindowLayoutTest, AtTheSmallestSizeNothingOverlapsOrIsCut)
{
    openFixture();
    window.form->resize(400, 300); // held at the window's minimum
    settle();
    EXPECT_EQ(window.form->size(), QSize(TForm1::kMinimumWidth, TForm1::kMinimumHeight));
    EXPECT_LT(window.form->minimumSize().width(), 1107);
    EXPECT_LT(window.form->minimumSize().height(), 761);
    for (const char *name : kWholeControls) {
        EXPECT_TRUE(shown(named(name))) << name;
        EXPECT_TRUE(scrolledIntoViewWhole(named(name))) << name;
    }
    // Every tab's buttons, all migration buttons included.
    showAllMigrationButtons();
    auto *tabs = window.child<QTabWidget>("MainTabControl");
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (!tabs->isTabVisible(tab) || !tabs->isTabEnabled(tab))
            continue;
        tabs->setCurrentIndex(tab);
        settle();
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        expectButtonsReachableAndApart();
    }
}

TEST_P(WindowLayoutTest, AtTheSmallestSizeTabScrollsTheControlItReachesIntoView)
{
    openFixture();
    window.form->resize(window.form->minimumSize());
    settle();
    auto *page = window.child<QScrollArea>("PageScrollArea");
    page->ensureWidgetVisible(named("Button1"), 0, 0);
    settle();
    const QRect view(page->viewport()->mapTo(window.form.get(), QPoint()),
                     page->viewport()->size());
    ASSERT_FALSE(view.contains(placeOf("MigrateButton"))); // below the view at first

    named("MasterListBox")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), named("MigrateButton"));
    EXPECT_TRUE(view.contains(placeOf("MigrateButton")));
}

TEST_P(WindowLayoutTest, NoDividerPositionHidesAButtonOrPutsOneOnTheArrow)
{
    openFixture();
    showAllMigrationButtons();
    expectMigrationButtonsClearOfTheArrow();
    EXPECT_FALSE(arrowPlace().isEmpty()); // at the opening size the picture shows
    const QSize sizes[] = {window.form->size(), window.form->minimumSize(), QSize(1600, 500),
                           QSize(820, 1000)};
    for (QSize size : sizes) {
        window.form->resize(size);
        settle();
        for (const char *divider : kDividers) {
            for (int by : {-4000, 4000}) {
                SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << ", "
                                                << divider << " dragged by " << by);
                dragDivider(divider, by);
                expectButtonsReachableAndApart();
                expectMigrationButtonsClearOfTheArrow();
            }
        }
    }
}

TEST_P(WindowLayoutTest, ALongStatusMessageIsShortenedInsteadOfWideningTheWindow)
{
    // A refused migration names its missing items: a long red message.
    std::vector<FixtureSource> sources;
    for (int i = 0; i < 3; ++i)
        sources.push_back({QStringLiteral("A source with a rather long name, number %1").arg(i),
                           window.place(QStringLiteral("gone%1.png").arg(i))});
    window.open(window.collection("Show.json", "Show", sources));
    // Where the screen is too small for the header the page is wider than
    // the window; the message widens neither.
    QWidget *page = window.child<QScrollArea>("PageScrollArea")->widget();
    const int width = window.form->width();
    const int pageWidth = page->width();
    window.child<QPushButton>("MigrateButton")->click();
    settle();
    auto *status = window.child<StatusLineLabel>("AnalysisLabel");
    ASSERT_GT(status->fontMetrics().horizontalAdvance(status->text()), pageWidth);
    EXPECT_EQ(window.form->width(), width);
    EXPECT_EQ(page->width(), pageWidth);
    EXPECT_LE(status->mapTo(page, QPoint(status->width(), 0)).x(), pageWidth);
    EXPECT_TRUE(status->shownText().endsWith(QChar(0x2026))) << status->shownText().toStdString();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->shownText()),
              status->contentsRect().width());
}

namespace {

// The live strip in one state: nothing is cut or pushed off, the page does
// not scroll sideways, and what OBS Studio said has room.
void expectLiveStripFits(QWidget *form, const char *state)
{
    SCOPED_TRACE(state);
    auto *status = form->findChild<StatusLineLabel *>("LiveStatusLabel");
    auto *strip = form->findChild<QWidget *>("LivePanel");
    EXPECT_EQ(form->findChild<QScrollArea *>("PageScrollArea")->horizontalScrollBar()->maximum(),
              0);
    EXPECT_GE(status->width(), strip->width() / 2);
    if (status->fontMetrics().horizontalAdvance(status->text()) <= status->contentsRect().width()) {
        EXPECT_EQ(status->shownText(), status->text());
    } else {
        EXPECT_TRUE(status->toolTipText().contains(status->text()));
    }
}

} // namespace

// Every state the live strip can be in, at the window's opening size: OBS
// Studio not running, running with the same paths, with other paths for
// some rows, after "Apply in OBS Studio now", after a refused switch,
// streaming, and the loaded file saved again.
TEST_P(WindowLayoutTest, TheLiveStripHasRoomInEveryState)
{
    if (GetParam() != hostPathStyle())
        GTEST_SKIP() << "OBS Studio's paths are compared with this host's files";
    openFixture();
    auto *panel = window.form->findChild<LivePanel *>("LivePanel");
    auto *status = window.child<StatusLineLabel>("LiveStatusLabel");
    panel->setPollInterval(std::chrono::milliseconds(200));
    const auto waitFor = [&](const std::function<bool()> &done) {
        const bool ok = QTest::qWaitFor(done, 5000);
        settle();
        return ok;
    };
    const auto check = [&](const char *state) {
        expectButtonsReachableAndApart();
        expectWholeAndApart();
        expectLiveStripFits(window.form.get(), state);
    };

    obs.quit();
    panel->refresh();
    ASSERT_TRUE(waitFor([&] { return status->text() == "OBS Studio is not running."; }));
    check("not running");

    // The same collection with the same paths.
    const Catalogue &rows = window.form->catalogue();
    for (int n = 1; n <= rows.SourceCount(); ++n) {
        FakeObs::Input input;
        input.name = rows.SourceList[n].Name;
        input.kind = QStringLiteral("image_source");
        input.settings = {{"file", rows.SourceList[n].Filename}};
        obs.inputs << input;
    }
    obs.currentCollection = QStringLiteral("Show");
    ASSERT_TRUE(obs.startAgain());
    auto *openInObs = window.child<QLabel>("OpenInObsLabel");
    ASSERT_TRUE(waitFor([&] { return !openInObs->isHidden() && !panel->isHidden(); }));
    check("same paths");

    for (int i : {5, 6, 7})
        obs.input(QStringLiteral("Item %1").arg(i))->settings = {
            {"file", window.place(QStringLiteral("elsewhere/p%1.png").arg(i))}};
    obs.sendEvent("InputSettingsChanged", {});
    auto *useObs = window.child<QPushButton>("UseObsNowButton");
    ASSERT_TRUE(waitFor([&] { return !useObs->isHidden(); }));
    EXPECT_EQ(window.child<QLabel>("LiveDifferencesLabel")->text(),
              "OBS Studio holds other paths than the file for 3 rows");
    check("other paths");

    const QString gone = rows.SourceList[4].Filename;
    panel->offerChoices({{gone, rows.SourceList[1].Filename}});
    auto *apply = window.child<QPushButton>("ApplyInObsButton");
    ASSERT_TRUE(waitFor([&] { return !apply->isHidden() && apply->isEnabled(); }));
    check("apply offered");
    apply->click();
    ASSERT_TRUE(waitFor([&] { return status->text().startsWith("OBS Studio took"); }));
    check("after apply");

    obs.switchesCollections = false;
    panel->setSwitchWait(std::chrono::milliseconds(200));
    panel->offerSwitch(window.collection("Saved.json", "Saved", {}));
    auto *openIt = window.child<QPushButton>("OpenItInObsButton");
    ASSERT_TRUE(waitFor([&] { return !openIt->isHidden() && openIt->isEnabled(); }));
    openIt->click();
    ASSERT_TRUE(waitFor([&] { return status->text().startsWith("OBS Studio did not switch"); }));
    check("refused switch");

    obs.streaming = true;
    obs.sendEvent("StreamStateChanged", {{"outputActive", true}});
    ASSERT_TRUE(waitFor([&] { return status->text().endsWith("(streaming)"); }));
    check("streaming");

    panel->showFileSaved();
    settle();
    check("file saved");
}

// Every dialog and question opens inside the screen's free area, with its
// buttons in reach.
TEST_P(WindowLayoutTest, EveryDialogOpensInsideTheScreensFreeArea)
{
    const QRect available = window.form->screen()->availableGeometry();
    const auto expectInside = [&](QWidget *dialog, const char *what) {
        SCOPED_TRACE(what);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(available.contains(dialog->frameGeometry()))
            << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << "+"
            << dialog->frameGeometry().x() << "+" << dialog->frameGeometry().y();
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->isVisible()) {
                EXPECT_TRUE(
                    available.contains(QRect(button->mapToGlobal(QPoint()), button->size())))
                    << button->text().toStdString();
            }
        }
    };

    window.open(window.collection("Show.json", "Show", {{"Logo", window.place("gone.png")}}));
    window.dialogs().nextFolder.clear(); // the first folder is not given
    window.child<QPushButton>("LocateButton")->click();
    auto *locate = window.form->findChild<RelinkDialog *>("RelinkDialog");
    ASSERT_NE(locate, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(locate));
    settle();
    expectInside(locate, "Locate missing files");
    locate->close();

    QtUserDialogs dialogs;
    QWidget *parent = window.form.get();
    OpenFileRequest request;
    request.title = QStringLiteral("Load OBS scene file");
    request.initialFolder = window.files.path();
    const std::vector<std::pair<const char *, std::function<void()>>> asks = {
        {"ask", [&] { dialogs.ask(parent, QStringLiteral("Stop the migration?")); }},
        {"confirm", [&] { dialogs.confirm(parent, QStringLiteral("Migrate now?")); }},
        {"choose",
         [&] {
             dialogs.choose(parent, QStringLiteral("Pack?"), {"A", "B"});
         }},
        {"inform", [&] { dialogs.inform(parent, QStringLiteral("Help")); }},
        {"folder",
         [&] { dialogs.chooseFolder(parent, QStringLiteral("Target"), request.initialFolder); }},
        {"file", [&] { dialogs.chooseFile(parent, request); }},
        {"new file", [&] { dialogs.chooseNewFile(parent, request); }},
        {"address", [&] { dialogs.chooseServerAddress(parent, QStringLiteral("Connect"), {}); }},
        {"password", [&] { dialogs.askPassword(parent, QStringLiteral("Password:")); }},
    };
    for (const auto &ask : asks) {
        // Named, not bound: a lambda cannot capture a structured binding in C++17.
        const auto &what = ask.first;
        const auto &open = ask.second;
        QWidget *shown = nullptr;
        whenOpen([&](QWidget *dialog) {
            shown = dialog;
            expectInside(dialog, what);
        });
        open();
        EXPECT_NE(shown, nullptr) << what;
    }
}
