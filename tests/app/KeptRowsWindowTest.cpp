// The review list shows why a row stays where it is, and its default
// exclusions as ticks: the user can change them, but for OBS Studio's own
// files, which never move.
#include "app/WindowHarness.h"
#include "review/ReviewModel.h"
#include "support/PathStyles.h"

#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

class KeptRowsWindowTest : public ::testing::TestWithParam<PathStyle>
{
protected:
    WindowHarness window{GetParam()};

    QAbstractItemModel *list() const { return window.child<QTableView>("MasterListBox")->model(); }
    // The view row showing the catalogue row named name.
    int rowNamed(const QString &name) const
    {
        for (int r = 0; r < list()->rowCount(); ++r) {
            if (list()->index(r, ReviewModel::NameColumn).data() == name)
                return r;
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return 0;
    }
    QModelIndex cell(const QString &name, int column) const
    {
        return list()->index(rowNamed(name), column);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(BothStyles, KeptRowsWindowTest, bothPathStyles(), pathStyleName);

TEST_P(KeptRowsWindowTest, KeptRowsStartTickedAndSayWhy)
{
    const QString logo = window.picture("media/logo.png", {4, 4});
    const QString nowPlaying = window.write(window.place("media/np.txt"), "song");
    const QString obsScript =
        GetParam() == PathStyle::Windows
            ? QStringLiteral("C:/Program Files/obs-studio/data/obs-plugins/frontend-tools/"
                             "scripts/clock-source.lua")
            : QStringLiteral("/usr/share/obs/obs-plugins/frontend-tools/scripts/clock-source.lua");
    const QJsonObject root{
        {"name", "Show"},
        {"sources",
         QJsonArray{
             QJsonObject{{"id", "image_source"},
                         {"name", "Logo"},
                         {"settings", QJsonObject{{"file", window.dialogForm(logo)}}}},
             QJsonObject{{"id", "text_ft2_source"},
                         {"name", "Now playing"},
                         {"settings", QJsonObject{{"from_file", true},
                                                  {"text_file", window.dialogForm(nowPlaying)}}}}}},
        {"transitions", QJsonArray()},
        {"modules", QJsonObject{{"scripts-tool", QJsonArray{QJsonObject{{"path", obsScript}}}}}}};
    const QString loaded =
        window.write(window.place("show/Show.json"), QJsonDocument(root).toJson());
    window.open(loaded);
    ASSERT_EQ(list()->rowCount(), 3);

    // The picture moves; the text file and OBS Studio's script start ticked.
    EXPECT_EQ(cell("Logo", ReviewModel::ExcludeColumn).data(Qt::CheckStateRole), Qt::Unchecked);
    const QModelIndex text = cell("Now playing", ReviewModel::ExcludeColumn);
    EXPECT_EQ(text.data(Qt::CheckStateRole), Qt::Checked);
    const QModelIndex own = cell("clock-source.lua", ReviewModel::ExcludeColumn);
    EXPECT_EQ(own.data(Qt::CheckStateRole), Qt::Checked);

    EXPECT_EQ(cell("Now playing", ReviewModel::StatusColumn).data(Qt::ToolTipRole).toString(),
              "file exists - written by another program - kept where it is");
    EXPECT_TRUE(cell("clock-source.lua", ReviewModel::StatusColumn)
                    .data()
                    .toString()
                    .endsWith(" - part of OBS Studio"));
    EXPECT_EQ(cell("Logo", ReviewModel::StatusColumn).data().toString(), "file exists");

    // The user can include the text file, never OBS Studio's own script.
    EXPECT_TRUE(list()->flags(text) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(list()->setData(text, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(text.data(Qt::CheckStateRole), Qt::Unchecked);
    EXPECT_FALSE(list()->flags(own) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(list()->setData(own, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(own.data(Qt::CheckStateRole), Qt::Checked);
    window.child<QPushButton>("Button3")->click(); // "Include all"
    EXPECT_EQ(own.data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(text.data(Qt::CheckStateRole), Qt::Unchecked);
}
