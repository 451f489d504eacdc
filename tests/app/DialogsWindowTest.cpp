// The program's own questions and file dialogs: what the open dialog
// offers first, the pack question's named choices (Escape cancels), and a
// typed new folder taken by the folder dialog.
#include "app/ModalDialogs.h"
#include "app/UserDialogs.h"
#include "app/WindowHarness.h"
#include "migration/MigrationController.h"
#include "support/PathStyles.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

TEST(DialogsWindowTest, TheOpenDialogFirstOffersEveryKindTheProgramOpens)
{
    WindowHarness window;
    window.form->Button1Click();
    const QStringList filters = window.dialogs().lastFileRequest.filter.split(";;");
    ASSERT_EQ(filters.size(), 4);
    EXPECT_EQ(filters[0], "Scene collections and bundles (*.json *.bak *.zip)");
    EXPECT_EQ(filters.mid(1), QStringList({"OBS scenes (*.json)", "OBS scenes backup (*.bak)",
                                           "Packed scene collection (*.zip)"}));
}

class PackQuestionTest : public ::testing::TestWithParam<PathStyle>
{};

INSTANTIATE_TEST_SUITE_P(BothStyles, PackQuestionTest, bothPathStyles(), pathStyleName);

// Cancel (or Escape) on the pack question packs nothing and asks nothing more.
TEST_P(PackQuestionTest, PackAsksForZipOrFolderAndCancelStartsNothing)
{
    WindowHarness window(GetParam());
    window.open(window.collection("Show.json", "Show",
                                  {{"Logo", window.picture("media/logo.png", {4, 4})}}));
    window.dialogs().nextChoice.clear();
    window.dialogs().nextNewFile = window.dialogForm(window.place("out/Show.zip"));
    window.child<QPushButton>("PackButton")->click();
    EXPECT_EQ(window.dialogs().questions,
              QStringList{"Pack into one .zip file to send, or into a folder?"});
    EXPECT_FALSE(window.form->migration().isRunning());
    EXPECT_FALSE(window.form->inMigrationState());
}

TEST(DialogsWindowTest, TheChoiceHasNamedButtonsAndEscapeCancels)
{
    QtUserDialogs dialogs;
    QStringList shown;
    whenOpen([&](QWidget *dialog) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            shown << button->text().remove(u'&');
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.choose(nullptr, "Which?", {".zip file", "Folder"}), std::nullopt);
    EXPECT_TRUE(shown.contains(".zip file") && shown.contains("Folder") && shown.contains("Cancel"))
        << shown.join(", ").toStdString();

    whenOpen([](QWidget *dialog) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == "Folder")
                button->click();
        }
    });
    EXPECT_EQ(dialogs.choose(nullptr, "Which?", {".zip file", "Folder"}), 1);
}

TEST(DialogsWindowTest, TheFolderDialogTakesATypedNewFolder)
{
    TempFolder files;
    QtUserDialogs dialogs;
    whenOpen([](QWidget *dialog) {
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("New show");
        QTest::keyClick(name, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.chooseFolder(nullptr, "Target", files.path()), files.filePath("New show"));
}

} // namespace
