/*
 * Checks the table model of the review list and the proxy that sorts and filters it. A test fills
 * the model with a small catalogue, acts through model or proxy indexes, and reads the result from
 * the catalogue the model holds, where the exclusion marks are stored. Catalogue rows count from 1
 * and view rows from 0, and sourceRow() and viewRow() convert between them. FillListbox has to
 * come first, since it supplies the rows and clears all marks.
 */
#include "review/ReviewModel.h"

#include "review/ReviewSortProxy.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace tessary;

namespace {

// The icon follows the valid flag, so a missing row carries Status404 as its picture. Type and
// scene are the same for every row.
TSource row(const char *name, const char *file, bool valid = true)
{
    TSource source;
    source.Name = QString::fromUtf8(name);
    source.Filename = QString::fromUtf8(file);
    source.SourceType = QStringLiteral("image_source");
    source.Scenes = QStringLiteral("Main");
    source.Valid = valid;
    source.Icon = valid ? ItemIcon::PNG : ItemIcon::Status404;
    return source;
}

// The order of the list becomes the order of the catalogue, so the first entry is row 1.
Catalogue catalogueOf(std::initializer_list<TSource> rows)
{
    Catalogue catalogue;
    for (const TSource &r : rows)
        catalogue.SourceList.add(r);
    return catalogue;
}

// Copies the marks into a plain list so that a test can compare all rows at once. Its index 0 is
// catalogue row 1.
QList<bool> marks(const Catalogue &catalogue)
{
    QList<bool> result;
    for (const TSource &r : catalogue.SourceList)
        result << r.ExludeFromMigration;
    return result;
}

class ReviewModelTest : public ::testing::Test
{
protected:
    // Declared before the model because the model is built on it; members are destroyed in reverse
    // order, so it also outlives the model.
    LoadedCollection collection;
    ReviewModel model{collection};
    // Bound once and read after every FillListbox, so the model has to go on using the same
    // Catalogue object when new data arrives.
    const Catalogue &catalogue = model.catalogue();
    // Follows the model's signals and checks its consistency throughout each test. In Warning mode
    // a problem is written to the log and does not fail the test by itself.
    QAbstractItemModelTester tester{&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning};

    // Row 2 is the missing one. Row 4 has the folder of row 1 in other letter case, and row 5
    // names that folder itself, so its own folder is C:\.
    void fill()
    {
        model.FillListbox(
            catalogueOf({row("Logo", "C:\\Media\\a.png"), row("Clip", "C:\\Media\\b.mp4", false),
                         row("Other", "D:\\x.png"), row("Lower", "c:\\media\\c.png"),
                         row("Slides", "C:\\Media")}));
    }
};

} // namespace

TEST_F(ReviewModelTest, ViewRowNMinusOneShowsCatalogueRowN)
{
    // The provider returns the number of the icon in place of a picture, so the decoration can be
    // compared as an integer.
    model.setPictureProvider([](ItemIcon icon) { return QVariant(int(icon)); });
    fill();
    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), ReviewModel::ColumnCount);
    const QModelIndex second = model.index(1, 0);
    EXPECT_EQ(ReviewModel::sourceRow(second), 2);
    auto text = [&](int r, int c) { return model.index(r, c).data().toString(); };
    EXPECT_EQ(text(1, ReviewModel::NameColumn), QStringLiteral("Clip"));
    EXPECT_EQ(text(1, ReviewModel::TypeColumn), QStringLiteral("image_source"));
    EXPECT_EQ(text(1, ReviewModel::StatusColumn), QStringLiteral("file not found"));
    EXPECT_EQ(text(0, ReviewModel::StatusColumn), QStringLiteral("file exists"));
    EXPECT_EQ(text(1, ReviewModel::ScenesColumn), QStringLiteral("Main"));
    EXPECT_EQ(text(1, ReviewModel::PathColumn), QStringLiteral("C:\\Media\\b.mp4"));
    EXPECT_EQ(text(1, ReviewModel::ExcludeColumn), QStringLiteral("Exclude from migration"));
    EXPECT_EQ(model.index(1, ReviewModel::IconColumn).data(Qt::DecorationRole).toInt(),
              int(ItemIcon::Status404));
    EXPECT_EQ(model.headerData(ReviewModel::ExcludeColumn, Qt::Horizontal).toString(),
              QStringLiteral("Select below to exclude item from migration"));
    EXPECT_EQ(model.headerData(ReviewModel::IconColumn, Qt::Horizontal).toString(),
              QStringLiteral("  Icon"));
    // Only the exclusion cell is checkable; nothing is editable text.
    EXPECT_TRUE(model.flags(model.index(0, ReviewModel::ExcludeColumn)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, ReviewModel::NameColumn)) &
                 (Qt::ItemIsUserCheckable | Qt::ItemIsEditable));
}

// The tick goes to view row 2, which is the third mark. Taking it away again must leave all five
// marks clear.
TEST_F(ReviewModelTest, ATickWritesTheMarkOfThatRowOnly)
{
    fill();
    ASSERT_TRUE(
        model.setData(model.index(2, ReviewModel::ExcludeColumn), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(marks(catalogue), (QList<bool>{false, false, true, false, false}));
    EXPECT_EQ(model.index(2, ReviewModel::ExcludeColumn).data(Qt::CheckStateRole).toInt(),
              Qt::Checked);
    model.setData(model.index(2, ReviewModel::ExcludeColumn), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(marks(catalogue), QList<bool>(5, false));
}

TEST_F(ReviewModelTest, IncludeAllAndExcludeAllAreOneChangeEach)
{
    fill();
    model.setData(model.index(0, ReviewModel::ExcludeColumn), Qt::Checked, Qt::CheckStateRole);
    // The spy is created after the single tick, so it sees just the two bulk changes.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setAllExcluded(false);
    EXPECT_EQ(marks(catalogue), QList<bool>(5, false));
    model.setAllExcluded(true);
    EXPECT_EQ(marks(catalogue), QList<bool>(5, true));
    ASSERT_EQ(changes.count(), 2);
    // Arguments 0 and 1 of dataChanged are the first and last cell, so one signal spans rows 0 to
    // 4. A signal for each row would make the count above 10.
    EXPECT_EQ(changes.at(1).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changes.at(1).at(1).toModelIndex().row(), 4);
}

// Row 3 is ticked first although it lies on another drive; it has to stay ticked through both
// folder calls, since excluding a folder adds marks and removes none.
TEST_F(ReviewModelTest, AFolderClickExcludesExactlyThatFolderAndNeverClears)
{
    fill();
    model.setData(model.index(2, ReviewModel::ExcludeColumn), Qt::Checked, Qt::CheckStateRole);
    model.excludeFolder(QStringLiteral("C:\\Media\\"), PathStyle::Windows);
    // Case matters (c:\media\ is another folder); the other folder's mark stays.
    EXPECT_EQ(marks(catalogue), (QList<bool>{true, true, true, false, false}));
    // A folder item is matched by its parent's entry.
    model.excludeFolder(QStringLiteral("C:\\"), PathStyle::Windows);
    EXPECT_EQ(marks(catalogue), (QList<bool>{true, true, true, false, true}));
}

TEST_F(ReviewModelTest, ANewAnalysisClearsEveryMarkAndKeepsTheSelection)
{
    fill();
    model.setAllExcluded(true);
    ASSERT_NE(model.selectItem(1), nullptr); // C:\Media\a.png
    // There are five rows, so 6 is past the end and gives null.
    EXPECT_EQ(model.selectItem(6), nullptr);
    Catalogue fresh = catalogueOf({row("Logo", "C:\\Media\\a.png"), row("New", "C:\\n.png")});
    // A mark that arrives with the new catalogue must be cleared as well, not just those of the
    // old one.
    fresh.SourceList[1].ExludeFromMigration = true;
    model.FillListbox(fresh);
    EXPECT_EQ(marks(catalogue), QList<bool>(2, false));
    EXPECT_EQ(model.rowCount(), 2);
    // The selection is kept as a path, so it carries over to the new catalogue, which holds the
    // same file again.
    EXPECT_EQ(catalogue.SelectedItemPath, QStringLiteral("C:\\Media\\a.png"));
}

TEST_F(ReviewModelTest, TheSortProxyOrdersFiltersAndMapsRowsBothWays)
{
    fill(); // Logo, Clip (missing), Other, Lower, Slides
    ReviewSortProxy proxy;
    proxy.setReviewModel(&model);
    QAbstractItemModelTester proxyTester(&proxy,
                                         QAbstractItemModelTester::FailureReportingMode::Warning);
    // Lists the catalogue row numbers in the order the proxy shows them, so each expectation below
    // reads as a permutation of 1 to 5.
    auto order = [&] {
        QList<int> rows;
        for (int r = 0; r < proxy.rowCount(); ++r)
            rows << proxy.sourceRow(proxy.index(r, 0));
        return rows;
    };
    EXPECT_EQ(order(), (QList<int>{1, 2, 3, 4, 5}));

    proxy.sort(ReviewModel::NameColumn, Qt::AscendingOrder);
    EXPECT_EQ(order(), (QList<int>{2, 1, 4, 3, 5})); // Clip, Logo, Lower, Other, Slides
    // Going from catalogue row to view row and back must give the same number while the view is
    // sorted.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(proxy.sourceRow(proxy.index(proxy.viewRow(n), 0)), n);
    proxy.sort(ReviewModel::StatusColumn, Qt::AscendingOrder);
    // By the text shown, "file exists" would come before "file not found", so this column must be
    // sorted by something other than its text.
    EXPECT_EQ(order().constFirst(), 2); // the missing one

    // A tick through the proxy marks the row it shows.
    proxy.sort(ReviewModel::NameColumn, Qt::DescendingOrder); // Slides first
    // View row 0 is Slides, catalogue row 5, so the fifth mark must be set and not the first.
    proxy.setData(proxy.index(0, ReviewModel::ExcludeColumn), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(marks(catalogue), (QList<bool>{false, false, false, false, true}));
    proxy.sort(ReviewModel::ExcludeColumn, Qt::DescendingOrder);
    EXPECT_EQ(order().constFirst(), 5);

    proxy.setMissingOnly(true);
    EXPECT_EQ(order(), QList<int>{2});
    EXPECT_EQ(proxy.viewRow(2), 0);
    // A row that the filter hides has no view row and gives -1. An invalid index gives 0, which
    // cannot be mistaken for a row because catalogue rows start at 1.
    EXPECT_EQ(proxy.viewRow(1), -1);
    EXPECT_EQ(proxy.sourceRow(QModelIndex()), 0);
    proxy.setMissingOnly(false);
    EXPECT_EQ(proxy.rowCount(), 5);
}

// Compared character by character, Clip 10 would come before a Clip 2, and the lower-case clip 2
// would come after both capitals. The expected order needs the numbers compared as 1, 2, 10 and
// the letter case ignored.
TEST_F(ReviewModelTest, NamesSortByTheirNumbersAndIgnoreLetterCase)
{
    model.FillListbox(
        catalogueOf({row("Clip 10", "C:\\a"), row("clip 2", "C:\\b"), row("Clip 1", "C:\\c")}));
    ReviewSortProxy proxy;
    proxy.setReviewModel(&model);
    proxy.sort(ReviewModel::NameColumn, Qt::AscendingOrder);
    QStringList names;
    for (int r = 0; r < proxy.rowCount(); ++r)
        names << proxy.index(r, ReviewModel::NameColumn).data().toString();
    EXPECT_EQ(names, (QStringList{"Clip 1", "clip 2", "Clip 10"}));
}
