// Where the window's controls lie: at start, with a collection open, when the
// window grows and at its smallest. Positions are checked as the user sees
// them: inside the window, inside their parent, not on top of each other.
#include "app/StatusLineLabel.h"
#include "app/WindowHarness.h"
#include "review/ReviewListView.h"
#include "review/ReviewModel.h"
#include "support/PathStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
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

class WindowLayoutTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    WindowHarness window{GetParam()};

    void SetUp() override
    {
        window.form->setDonationAddress(QStringLiteral("https://donate.invalid/"));
        window.form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.form.get()));
    }

    QWidget *named(const char *name) const
    {
        QWidget *widget = window.child<QWidget>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // A control's rectangle in window coordinates.
    QRect placeOf(const char *name) const
    {
        QWidget *widget = named(name);
        return QRect(widget->mapTo(window.form.get(), QPoint()), widget->size());
    }
    void settle() const
    {
        QApplication::processEvents();
        QApplication::processEvents();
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
        const QRect client = window.form->rect();
        for (const char *name : kWholeControls) {
            QWidget *widget = named(name);
            if (!widget || !widget->isVisibleTo(window.form.get()))
                continue;
            EXPECT_TRUE(client.contains(placeOf(name))) << name;
            const QRect inParent(widget->pos(), widget->size());
            EXPECT_TRUE(widget->parentWidget()->rect().contains(inParent)) << name;
            EXPECT_GT(widget->width(), 0) << name;
            EXPECT_GT(widget->height(), 0) << name;
        }
        auto shown = [&](const char *name) { return named(name)->isVisibleTo(window.form.get()); };
        auto expectApart = [&](const auto &names) {
            for (std::size_t a = 0; a < std::size(names); ++a)
                for (std::size_t b = a + 1; b < std::size(names); ++b)
                    if (shown(names[a]) && shown(names[b])) {
                        EXPECT_FALSE(placeOf(names[a]).intersects(placeOf(names[b])))
                            << names[a] << " overlaps " << names[b];
                    }
        };
        expectApart(kHeaderControls);
        expectApart(kExclusionControls);
        if (shown("OpenItem")) {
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

TEST_P(WindowLayoutTest, AtStartTheHeaderAndTheStatusLineSitAtTheTop)
{
    settle();
    EXPECT_EQ(window.form->size(), QSize(1107, 761));
    EXPECT_EQ(placeOf("TopLayout").topLeft(), QPoint(0, 0));
    // On the start page the status line shows once it has something to say.
    window.open(window.place("Absent.json"));
    settle();
    EXPECT_EQ(placeOf("Layout2").top(), placeOf("TopLayout").bottom() + 1);
    // A left margin before the status text.
    EXPECT_GE(placeOf("AnalysisLabel").left(), 8);
    expectWholeAndApart();
}

TEST_P(WindowLayoutTest, TheListTakesTheExtraHeightAndItsColumnsFitTheirContent)
{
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
    expectWholeAndApart();
    for (const char *name : kWholeControls)
        EXPECT_TRUE(named(name)->isVisibleTo(window.form.get())) << name;
}

TEST_P(WindowLayoutTest, ALongStatusMessageIsShortenedInsteadOfWideningTheWindow)
{
    // A refused migration names its missing items: a long red message.
    std::vector<FixtureSource> sources;
    for (int i = 0; i < 3; ++i)
        sources.push_back({QStringLiteral("A source with a rather long name, number %1").arg(i),
                           window.place(QStringLiteral("gone%1.png").arg(i))});
    window.open(window.collection("Show.json", "Show", sources));
    window.child<QPushButton>("MigrateButton")->click();
    settle();
    auto *status = window.child<StatusLineLabel>("AnalysisLabel");
    ASSERT_GT(status->fontMetrics().horizontalAdvance(status->text()), window.form->width());
    EXPECT_EQ(window.form->width(), 1107);
    EXPECT_LE(placeOf("AnalysisLabel").right(), window.form->width());
    EXPECT_TRUE(status->shownText().endsWith(QChar(0x2026))) << status->shownText().toStdString();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->shownText()),
              status->contentsRect().width());
}
