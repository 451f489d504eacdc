// A whole migration driven through the real window: the button, the
// questions, the log tab and "Close".
#include "app/WindowHarness.h"
#include "migration/LogTab.h"
#include "migration/MigrationController.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;

namespace {

class MigrationWindowTest : public ::testing::Test
{
protected:
    WindowHarness window;

    QTabWidget *tabs() const { return window.form->MainTabControl(); }
    bool tabEnabled(const char *name) const
    {
        return tabs()->isTabEnabled(tabs()->indexOf(window.child<QWidget>(name)));
    }
    QString log() const { return window.child<QPlainTextEdit>("Logmemo")->toPlainText(); }

    // Clicks "Migrate scene collection" and waits for the attempt to end.
    void migrate()
    {
        QSignalSpy finished(&window.form->migration(), &MigrationController::attemptFinished);
        window.child<QPushButton>("MigrateButton")->click();
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(20000));
        }
    }
};

} // namespace

TEST_F(MigrationWindowTest, ACompleteMigrationSavesBesideTheCollectionsAndCloseRestoresTheWindow)
{
    const QString scenes = window.form->initialFolder();
    ASSERT_TRUE(scenes.startsWith(window.files.path())) << "never the user's own folder";
    QDir().mkpath(scenes);
    const QString loaded =
        writeCollection(window.files, "Show.json", "Show",
                        {{"Logo", writePicture(window.files, "media/logo.png", {8, 8})}});
    const QByteArray loadedBytes = readAll(loaded);
    window.open(loaded);
    const HeldText before = window.form->JSONfile();

    window.dialogs().nextFolder = window.files.filePath("target");
    window.dialogs().answerYes = true;
    migrate();

    EXPECT_EQ(tabs()->currentWidget(), window.form->Logging());
    EXPECT_FALSE(tabEnabled("OpenItem"));
    EXPECT_FALSE(tabEnabled("Reporting"));
    EXPECT_FALSE(window.child<QWidget>("Control_Layout")->isEnabled());
    EXPECT_EQ(window.form->Logging()->rectangle5Colour(), QColor(0xFF008000));
    EXPECT_TRUE(log().endsWith("   Migration completed")) << log().toStdString();
    EXPECT_EQ(window.dialogs().questions.size(), 2);
    EXPECT_TRUE(QFile::exists(window.files.filePath("target/logo.png")));
    const QStringList saved = QDir(scenes).entryList({"Show (migrated *).json"}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_FALSE(window.form->JSONfile() == before); // the rewritten text until "Close"

    window.child<QPushButton>("Button4")->click();
    EXPECT_EQ(window.form->JSONfile(), before);
    EXPECT_TRUE(tabEnabled("OpenItem"));
    EXPECT_TRUE(tabEnabled("Reporting"));
    EXPECT_TRUE(window.child<QWidget>("Control_Layout")->isEnabled());
    EXPECT_EQ(tabs()->currentWidget()->objectName(), QStringLiteral("OpenItem"));
    EXPECT_EQ(window.form->Logging()->rectangle5Colour(), QColor(0xFF585858));
    EXPECT_FALSE(log().isEmpty()); // the log keeps its lines
    EXPECT_EQ(readAll(loaded), loadedBytes);
}

TEST_F(MigrationWindowTest, MissingItemsRefuseTheMigrationWithoutAQuestion)
{
    const QString loaded = writeCollection(window.files, "Broken.json", "Broken",
                                           {{"Gone", window.files.filePath("gone.png")}});
    window.open(loaded);
    window.dialogs().answerYes = true;
    migrate();
    const QStringList lines = log().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith("   OBS Scene contains invalid links - migration not started"));
    EXPECT_TRUE(window.dialogs().questions.isEmpty());
    EXPECT_FALSE(tabEnabled("OpenItem")); // the migration state lasts until "Close"
    window.child<QPushButton>("Button4")->click();
    EXPECT_TRUE(tabEnabled("OpenItem"));
}

TEST_F(MigrationWindowTest, CloseBeforeAnyAttemptKeepsTheLoadedText)
{
    window.open(writeCollection(window.files, "Show.json", "Show", {}));
    const HeldText loaded = window.form->JSONfile();
    window.child<QPushButton>("Button4")->click();
    EXPECT_EQ(window.form->JSONfile(), loaded);
}
