// What the user reads: every kind of text in the window, measured as drawn,
// keeps a contrast of at least 4.5:1 (WCAG AA) against its background, and
// every control that takes the focus shows that it has it. The dialogs too:
// the Locate dialog with a choice among candidates.
#include "app/WindowHarness.h"
#include "migration/LogTab.h"
#include "review/PreviewPane.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace tessary;
using namespace tessary::test;

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The three weights add up
// to 1, with green counting most.
double luminance(QRgb rgb)
{
    // Undoes the sRGB encoding, since the weights only hold for linear light. Values up to 10 take
    // the straight part (10 / 255 is 0.0392), higher ones the power curve: 128 becomes about
    // 0.216, not 0.5.
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of the text drawn in area of a widget: the background is the
// colour drawn most there, the text the colour farthest from it. Edges of
// letters, blended with the background, only ever lie closer to it, so this
// never reads more contrast than the letters have.
double drawnContrast(QWidget *widget, QRect area = {})
{
    // A fixed 32-bit format lets every pixel be read the same way, whatever format the pixmap had.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Areas come in widget coordinates but the image is in device pixels. At a scale of 2, an area
    // of 10 by 10 at (5, 5) is read as 20 by 20 at (10, 10). The area has to lie inside the
    // widget, as nothing clips it to the image.
    const qreal scale = image.devicePixelRatio();
    // The default area is null and stands for the whole widget.
    if (area.isNull())
        area = widget->rect();
    const QRect pixels(area.topLeft() * scale, area.size() * scale);
    std::map<QRgb, int> counts;
    // Masking off the alpha byte leaves the bare colour as the key.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    QRgb background = 0;
    int most = 0;
    for (const auto &[colour, count] : counts) {
        // On a tie the lower colour value wins, since the map runs in ascending order and only a
        // higher count replaces the leader.
        if (count > most) {
            most = count;
            background = colour;
        }
    }
    // An area of one single colour stays at 1.0, so text that was not drawn at all fails the 4.5
    // check instead of slipping through.
    double best = 1.0;
    for (const auto &entry : counts)
        best = std::max(best, contrast(entry.first, background));
    return best;
}

// Each test gets its own window with three items. The tests address them by row and so depend on
// their order: 0 is Logo, 1 is Gone, the missing one, and 2 is Clip. A test may leave controls
// disabled, as the next one starts from a new window.
class WindowLookTest : public ::testing::Test
{
protected:
    WindowHarness window;

    void SetUp() override
    {
        window.form->setDonationAddress(QStringLiteral("https://donate.invalid/"));
        window.open(
            window.collection("Show.json", "Show",
                              {{"Logo", window.picture("media/logo.png", {8, 8})},
                               {"Gone", window.place("media/gone.png")},
                               {"Clip", window.write(window.place("media/clip.mp4"), "not a film"),
                                "ffmpeg_source"}}));
        window.form->show();
        // A fatal failure here keeps the test body from running. The window must also be active,
        // because a widget in an inactive window never reports hasFocus().
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
        QApplication::setActiveWindow(window.form.get());
        QApplication::processEvents();
    }

    ReviewListView *list() const { return window.child<ReviewListView>("MasterListBox"); }
    QRect cell(int row, int column) const
    {
        // The rectangle is in the coordinates of the list's viewport, so it must be measured on
        // the viewport and not on the list, whose headers and frame would shift it.
        return list()->visualRect(list()->model()->index(row, column));
    }
    QTabWidget *tabs() const { return window.form->MainTabControl(); }
    void showTab(const char *name)
    {
        tabs()->setCurrentWidget(window.child<QWidget>(name));
        QApplication::processEvents();
    }
};

} // namespace

// Walks one window through its states and measures each as it comes up. The order matters: every
// measurement grabs the widget at once, so selection, exclusion and enabled state must be set just
// before it.
TEST_F(WindowLookTest, EveryKindOfTextReadsAtLeast4Point5To1)
{
    std::vector<std::pair<std::string, double>> measured;
    // The ratios are only collected here and compared at the end, so one run reports every text
    // that is too faint. The assertion leaves just this lambda, not the test.
    auto measure = [&](const std::string &what, QWidget *widget, QRect area = {}) {
        ASSERT_NE(widget, nullptr) << what;
        measured.emplace_back(what, drawnContrast(widget, area));
    };
    auto *viewport = list()->viewport();
    measure("list cell", viewport, cell(0, ReviewModel::NameColumn));
    measure("list path", viewport, cell(0, ReviewModel::PathColumn));
    measure("missing status", viewport, cell(1, ReviewModel::StatusColumn));
    measure("exclusion caption", viewport, cell(0, ReviewModel::ExcludeColumn));
    QHeaderView *header = list()->horizontalHeader();
    measure("list header", header,
            QRect(header->sectionViewportPosition(ReviewModel::StatusColumn), 0,
                  header->sectionSize(ReviewModel::StatusColumn), header->height()));
    auto *folders = window.child<QListWidget>("Folderlist");
    measure("folder list", folders->viewport(), folders->visualItemRect(folders->item(0)));
    measure("label", window.child<QWidget>("Label2"));
    measure("check box", window.child<QWidget>("ShowMissingOnly"));
    measure("status line", window.child<QWidget>("Layout2"));
    auto *button3 = window.child<QPushButton>("Button3");
    // Cutting 3 pixels off each side leaves out the frame, whose colour might otherwise be farther
    // from the background than the text and be measured in its place.
    measure("button", button3, button3->rect().adjusted(3, 3, -3, -3));
    measure("header button", window.child<QWidget>("Button1"),
            window.child<QWidget>("Button1")->rect().adjusted(3, 3, -3, -3));
    QTabBar *bar = tabs()->tabBar();
    // Relies on the first tab being the current one, as it is before showTab() is called.
    measure("selected tab", bar, bar->tabRect(0).adjusted(2, 2, -2, -2));
    measure("tab", bar, bar->tabRect(1).adjusted(2, 2, -2, -2));

    list()->selectRow(0);
    QApplication::processEvents();
    measure("selected row", viewport, cell(0, ReviewModel::NameColumn));
    measure("selected missing status", viewport, cell(0, ReviewModel::StatusColumn));

    // The missing file's row, excluded (dimmed), and what the preview says of it.
    list()->selectRow(1);
    list()->model()->setData(list()->model()->index(1, ReviewModel::ExcludeColumn), Qt::Checked,
                             Qt::CheckStateRole);
    // Moves the selection off row 1, so that its cells show the dimmed colours and not those of a
    // selected row.
    list()->selectRow(2);
    QApplication::processEvents();
    measure("excluded row", viewport, cell(1, ReviewModel::NameColumn));
    measure("excluded missing status", viewport, cell(1, ReviewModel::StatusColumn));
    list()->selectRow(1);
    // The preview follows the selection only after a delay, so the wait has to outlast kSettleMs.
    QTest::qWait(PreviewPane::kSettleMs + 100);
    measure("preview words", window.child<QWidget>("PreviewDescription"));
    auto *actionStatus = window.child<QLabel>("ItemActionStatus");
    window.shell().opens = false;
    window.form->findChild<QAction *>("OpenDirMenue")->trigger();
    measure("item action status", actionStatus);

    QMenu *menu = window.child<QMenu>("PopupMenu1");
    auto *openFile = window.form->findChild<QAction *>("OpenFileMenue");
    // popup() returns at once, where exec() would block the test until the menu closed.
    menu->popup(window.form->mapToGlobal(QPoint(200, 200)));
    QApplication::processEvents();
    measure("menu", menu, menu->actionGeometry(window.form->findChild<QAction *>("OpenDirMenue")));
    openFile->setEnabled(false);
    measure("disabled menu entry", menu, menu->actionGeometry(openFile));
    menu->hide();

    // Disabled controls, as during an analysis or a migration.
    button3->setEnabled(false);
    measure("disabled button", button3, button3->rect().adjusted(3, 3, -3, -3));
    // Disabling the list disables its viewport too. Row 2 is neither selected nor excluded, so it
    // shows the plain disabled colour.
    list()->setEnabled(false);
    QApplication::processEvents();
    measure("disabled list", viewport, cell(2, ReviewModel::NameColumn));
    window.child<QWidget>("Label2")->setEnabled(false);
    measure("disabled label", window.child<QWidget>("Label2"));
    tabs()->setTabEnabled(2, false);
    measure("disabled tab", bar, bar->tabRect(2).adjusted(2, 2, -2, -2));
    // QTabWidget disables a page together with its tab, so the tab is enabled again before other
    // pages are shown and measured.
    tabs()->setTabEnabled(2, true);

    showTab("Reporting");
    auto *report = window.child<QPlainTextEdit>("ReportMemo");
    measure("report", report->viewport(), QRect(0, 0, report->viewport()->width(), 40));
    showTab("Logging");
    // The log needs a line of text to measure; an empty strip would read 1.0.
    window.form->Logging()->appendLines({QStringLiteral("1.1.2026 10:00:00.000   A log line")});
    auto *log = window.child<QPlainTextEdit>("Logmemo");
    measure("log", log->viewport(), QRect(0, 0, log->viewport()->width(), 40));

    QMessageBox box(QMessageBox::Information, QStringLiteral("Tessary"),
                    QStringLiteral("A message for the user"), QMessageBox::Ok, window.form.get());
    // Shown without exec(), which would wait for an answer. The label is found below by the object
    // name Qt itself gives it.
    box.show();
    QApplication::processEvents();
    measure("dialog text", box.findChild<QWidget *>(QStringLiteral("qt_msgbox_label")));
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    measure("dialog button", ok, ok->rect().adjusted(3, 3, -3, -3));

    for (const auto &[what, ratio] : measured)
        EXPECT_GE(ratio, 4.5) << what;
}

// Goes through the dialog as a user would: pick a folder, let the search finish, then look at the
// choice it offers, enabled, disabled and opened.
TEST_F(WindowLookTest, TheLocateDialogReadsAtLeast4Point5To1)
{
    // Two equally good candidates for the missing picture: a choice to make.
    window.picture("new disk/a/gone.png", {8, 8});
    window.picture("new disk/b/gone.png", {8, 8});
    // The folder has to be set before the click that starts the search.
    window.dialogs().nextFolder = window.place("new disk");
    window.child<QPushButton>("LocateButton")->click();
    auto *dialog = window.form->findChild<QDialog *>("RelinkDialog");
    ASSERT_NE(dialog, nullptr);
    QComboBox *choice = nullptr;
    // The choice appears only once the search has got that far, so it is polled for every 20 ms,
    // up to 500 times or about 10 seconds. qWait() keeps the event loop running meanwhile.
    for (int waited = 0; !choice && waited < 10000; waited += 20) {
        QTest::qWait(20);
        choice = dialog->findChild<QComboBox *>("CandidateChoice");
    }
    ASSERT_NE(choice, nullptr);
    QApplication::processEvents();

    std::vector<std::pair<std::string, double>> measured;
    auto measure = [&](const std::string &what, QWidget *widget, QRect area = {}) {
        ASSERT_NE(widget, nullptr) << what;
        measured.emplace_back(what, drawnContrast(widget, area));
    };
    // The choice's text, without the arrow beside it.
    measure("candidate choice", choice, choice->rect().adjusted(3, 3, -choice->height(), -3));
    auto *table = dialog->findChild<QTableWidget *>("RelinkTable");
    measure("dialog table", table->viewport(), table->visualItemRect(table->item(0, 1)));
    measure("dialog progress", dialog->findChild<QWidget *>("SearchProgress"));
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // A hidden button can still be grabbed, but nobody reads it.
        if (button->isVisible())
            measure("dialog button " + button->text().toStdString(), button,
                    button->rect().adjusted(3, 3, -3, -3));
    }
    choice->setEnabled(false);
    measure("disabled candidate choice", choice,
            choice->rect().adjusted(3, 3, -choice->height(), -3));
    // A disabled box must be enabled again before its list is opened and measured in its normal
    // colours.
    choice->setEnabled(true);
    choice->showPopup();
    QApplication::processEvents();
    QAbstractItemView *candidates = choice->view();
    measure("candidate list", candidates->viewport(),
            candidates->visualRect(candidates->model()->index(1, 0)));
    choice->hidePopup();
    dialog->reject();

    for (const auto &[what, ratio] : measured)
        EXPECT_GE(ratio, 4.5) << what;
}

// Measures the same line in both states, first with the fixture's missing item, then with a
// collection whose only file exists.
TEST_F(WindowLookTest, TheStatusLineReadsInRedAndInWhite)
{
    // With items missing the line is red; after a clean analysis white.
    const double red = drawnContrast(window.child<QWidget>("Layout2"));
    window.open(window.collection("Clean.json", "Clean",
                                  {{"Logo", window.picture("media/logo.png", {8, 8})}}));
    QApplication::processEvents();
    const double white = drawnContrast(window.child<QWidget>("Layout2"));
    EXPECT_GE(red, 4.5);
    EXPECT_GE(white, 4.5);
    // Compares contrast, not hue: on black, pure red gives about 5.25 and white 21, so a line that
    // kept its colour would give equal ratios.
    EXPECT_NE(red, white);
}

// Grabs each control without and with the focus and expects the two pictures to differ in at least
// one pixel.
TEST_F(WindowLookTest, EveryControlThatTakesTheFocusShowsIt)
{
    std::vector<QWidget *> controls;
    for (const char *name : {"Button1", "Button2", "Button3", "Button7", "Folderlist",
                             "ShowMissingOnly", "MasterListBox", "MigrateButton"})
        controls.push_back(window.child<QWidget>(name));
    // The tab bar is taken from its tab widget, not looked up by name like the others.
    controls.push_back(tabs()->tabBar());
    for (QWidget *control : controls) {
        ASSERT_NE(control, nullptr);
        window.child<QWidget>("OpenItem")->setFocus(); // holds nothing focusable itself
        QApplication::processEvents();
        // Without this check a control that still had the focus would give a false picture to
        // compare with.
        ASSERT_FALSE(control->hasFocus()) << control->objectName().toStdString();
        const QImage before = control->grab().toImage();
        // The Tab reason stands for moving by keyboard, where a style may draw a focus frame that
        // it leaves out after a mouse click.
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
        EXPECT_NE(control->grab().toImage(), before) << control->objectName().toStdString();
    }
}
