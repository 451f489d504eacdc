// Files that are neither pictures nor sound or video: the preview says what
// they are instead of showing an empty or an unrelated picture.
#include "app/OpenItemTab.h"
#include "app/WindowHarness.h"
#include "review/PreviewKind.h"
#include "review/PreviewPane.h"
#include "review/ReviewListView.h"
#include "review/ScaledPicture.h"
#include "support/PathStyles.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessary;

namespace {

// Each call makes a separate pixmap with a cache key of its own, which lets the tests tell by key
// which picture is shown.
QPixmap filled(Qt::GlobalColor colour)
{
    QPixmap picture(8, 8);
    picture.fill(colour);
    return picture;
}

} // namespace

// The role depends on the extension of the last name alone, in any letter case: OLD.HTM is a page
// and film.Cube a colour table. A dot in a folder name does not count, so /m.txt/readme has no
// role.
TEST(PreviewDescription, ExtensionNamesWhatAFileIsToObs)
{
    const struct
    {
        const char *path;
        PathStyle style;
        FileRole role;
    } cases[] = {
        {"/m/overlay.html", PathStyle::Posix, FileRole::Page},
        {"C:\\m\\OLD.HTM", PathStyle::Windows, FileRole::Page},
        {"/m/ticker.txt", PathStyle::Posix, FileRole::Text},
        {"/m/film.Cube", PathStyle::Posix, FileRole::ColourTable},
        {"/m/clock.lua", PathStyle::Posix, FileRole::Script},
        {"/m/chat.py", PathStyle::Posix, FileRole::Script},
        {"/m/glow.shader", PathStyle::Posix, FileRole::Shader},
        {"/m/edge.effect", PathStyle::Posix, FileRole::Shader},
        {"/m/blur.HLSL", PathStyle::Posix, FileRole::Shader},
        {"/m/warm.png", PathStyle::Posix, FileRole::None},
        {"/m/song.flac", PathStyle::Posix, FileRole::None},
        {"/m.txt/readme", PathStyle::Posix, FileRole::None},
        {"C:\\m.lua\\readme", PathStyle::Windows, FileRole::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fileRoleOf(QString::fromUtf8(c.path), c.style), c.role) << c.path;
    // Every role but None needs a text, since the pane shows that text in place of a picture; None
    // must have an empty one.
    for (const FileRole role : {FileRole::Page, FileRole::Text, FileRole::ColourTable,
                                FileRole::Script, FileRole::Shader})
        EXPECT_FALSE(describeFileRole(role).isEmpty());
    EXPECT_TRUE(describeFileRole(FileRole::None).isEmpty());
}

// Plays several items in turn on one pane, so that anything left over from the item before would
// show up in the checks.
TEST(PreviewDescription, ThePaneNamesTheFileAndHidesTheTextForOtherItems)
{
    // Items' paths are in the disk form.
    test::TempFolder dir;
    const QString lut =
        QDir::toNativeSeparators(dir.write("film.cube", "TITLE \"Film\"\nLUT_3D_SIZE 2\n"));
    const QString song = QDir::toNativeSeparators(dir.write("song.flac", "not really a song"));
    // Two different pixmaps are passed in, so the comparisons by cache key below can tell the
    // stock pictures apart.
    PreviewPane pane({filled(Qt::yellow), filled(Qt::green)});
    QLabel *text = pane.PreviewDescription();
    ASSERT_NE(text, nullptr);

    pane.Playmedia(lut);
    EXPECT_FALSE(text->isHidden());
    // The text is the description of the role, an empty line and the bare file name without its
    // folder. The picture must be empty at the same time.
    EXPECT_EQ(text->text(), describeFileRole(FileRole::ColourTable) + "\n\nfilm.cube");
    EXPECT_TRUE(pane.DisplayFileImage()->picture().isNull());

    // A missing script says so.
    pane.Playmedia(QDir::toNativeSeparators(dir.filePath("clock.lua")));
    // This file was never written. Its role can still be named because it comes from the path, and
    // the notice takes the place of the plain file name.
    EXPECT_EQ(text->text(),
              describeFileRole(FileRole::Script) + "\n\nThe file is missing: clock.lua");

    // Anything else hides the text again and keeps today's pictures.
    pane.Playmedia(song);
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(pane.DisplayFileImage()->picture().cacheKey(), pane.pictures().AUDIO.cacheKey());
    // The colour table is played again so that the text is visible before the folder is; otherwise
    // the next check would pass on the state that the song left behind.
    pane.Playmedia(lut);
    pane.Playmedia(dir.path());
    EXPECT_TRUE(text->isHidden());
    EXPECT_EQ(pane.DisplayFileImage()->picture().cacheKey(), pane.pictures().StatusDir.cacheKey());
}

namespace {

// The real window over a collection that holds every kind of reference.
class EveryKindInTheWindow : public ::testing::TestWithParam<PathStyle>
{
protected:
    // Takes the path style of the current parameter, so each test runs once for each style.
    test::WindowHarness window{GetParam()};

    // Opens every-kind.json with its paths in the window's media folder and
    // every file it reads present.
    void SetUp() override
    {
        QByteArray bytes =
            test::readAll(QStringLiteral(TESSARY_TEST_DATA_DIR "/references/every-kind.json"));
        const QString media = window.dialogForm(window.place(QStringLiteral("media"))) + u'/';
        // The sample collection refers to files below C:/OBS Media/. Pointing them at the window's
        // own media folder, written in the style under test, lets the test create them.
        bytes.replace("C:/OBS Media/", media.toUtf8());
        const QString path = window.place(QStringLiteral("every-kind.json"));
        window.write(path, bytes);
        // The first opening serves to learn which paths the collection refers to. The loop then
        // creates each of them, and the opening after it checks them again now that they exist.
        window.open(path);
        for (const TSource &row : catalogue().SourceList) {
            // The path that ends in more stands for a folder, so it is created as one; all others
            // become files of one byte.
            if (row.Filename.endsWith(QStringLiteral("more")))
                QDir().mkpath(window.hostFile(row.Filename));
            else
                window.write(row.Filename, "x");
        }
        window.open(path);
        // A fatal failure here keeps the test body from running, so the body can rely on every row
        // being present.
        ASSERT_EQ(catalogue().ErrorCount(), 0);
    }

    const Catalogue &catalogue() const { return window.form->catalogue(); }
};

} // namespace

TEST_P(EveryKindInTheWindow, EveryRowOpensAndSaysWhatItIs)
{
    auto *list = window.child<ReviewListView>("MasterListBox");
    auto *openFile = window.form->findChild<QAction *>("OpenFileMenue");
    auto *openDir = window.form->findChild<QAction *>("OpenDirMenue");
    QLabel *text = window.form->openItemTab()->preview()->PreviewDescription();
    const PathStyle style = GetParam();
    int described = 0;
    // Catalogue rows count from 1 and list rows from 0, hence the n - 1 when selecting.
    for (int n = 1; n <= catalogue().SourceCount(); ++n) {
        const TSource &row = catalogue().SourceList[n];
        SCOPED_TRACE(row.Filename.toStdString());
        list->selectRow(n - 1);
        PreviewPane *preview = window.form->openItemTab()->preview();
        // Waits for up to about five seconds in steps of 10 ms. qWait keeps the event loop
        // running, which a plain sleep would not, so the preview can finish meanwhile.
        for (int waited = 0; preview->isWaitingToPreview() && waited < 5000; waited += 10)
            QTest::qWait(10);
        // Cleared after the selection, so that what is compared below comes from the two menu
        // actions alone.
        window.shellCalls.clear();
        if (openFile->isEnabled())
            openFile->trigger();
        openDir->trigger();
        // A file row gives two calls, first the item and then its folder. A folder row gives the
        // folder call alone, because its open action must be disabled.
        std::vector<test::ShellCall> expected;
        if (!row.IsDirectory)
            expected.push_back({"item", row.Filename, {}});
        expected.push_back({"folder", row.Filename, folderPart(row.Filename, style)});
        EXPECT_EQ(window.shellCalls, expected);

        // The files hold one byte each: a picture or film among them shows
        // nothing, or says that it cannot be shown or played.
        const FileRole role = fileRoleOf(row.Filename, hostPathStyle());
        const bool saysWhyNot =
            text->text().startsWith(QStringLiteral("This picture cannot be shown here: ")) ||
            text->text().startsWith(QStringLiteral("This file cannot be played here: "));
        // Both sides must agree: without a role the text is hidden or tells why the file cannot be
        // shown, and with a role it is visible and tells neither.
        EXPECT_EQ(text->isHidden() || saysWhyNot, role == FileRole::None);
        if (role != FileRole::None) {
            EXPECT_TRUE(text->text().startsWith(describeFileRole(role)));
            ++described;
        }
    }
    // The exact count guards against a loop that passes because no row was recognised as having a
    // role.
    EXPECT_EQ(described, 7); // a page, two texts, two colour tables, a shader, a script
}

INSTANTIATE_TEST_SUITE_P(BothStyles, EveryKindInTheWindow, test::bothPathStyles(),
                         test::pathStyleName);
