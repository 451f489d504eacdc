/*
 * Checks how paths change between their slash and backslash forms, and how they are cut into
 * folder, name and extension. The style is an argument, so both the Windows and the Posix rules
 * run on any host. Only UnixToWindows also repairs letters, which is why it alone takes the
 * encoding the text was read in. The other conversions touch separators and nothing else, so going
 * there and back need not give the first text again.
 */
#include "core/PathConversions.h"

#include "core/PathParts.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace tessary;

namespace {
const QString kJsonBar = QStringLiteral("C:/Media/B\u00c3\u00a4r/intro.mp4"); // the JSON form
const QString kDiskBar = QStringLiteral("C:\\Media\\B\u00e4r\\intro.mp4");
} // namespace

TEST(PathConversions, SeparatorsAreReplacedOneForOneInWindowsStyle)
{
    const auto W = PathStyle::Windows;
    EXPECT_EQ(PathToWindows("", W), QString());
    EXPECT_EQ(PathToWindows("no separator", W), QStringLiteral("no separator"));
    // Doubled and trailing separators are neither merged nor dropped: eight characters go in and
    // eight come out.
    EXPECT_EQ(PathToWindows("C:/a//b/", W), QStringLiteral("C:\\a\\\\b\\"));
    EXPECT_EQ(PathToUnix("C:\\a\\\\b", W), QStringLiteral("C:/a//b"));
    EXPECT_EQ(WindowsToUnix("C:\\Out\\B\u00c3\u00a4r.png", W),
              QStringLiteral("C:/Out/B\u00c3\u00a4r.png"));
    const QString once = WindowsToUnix(kDiskBar, W);
    EXPECT_EQ(once,
              QStringLiteral("C:/Media/B\u00e4r/intro.mp4")); // not the inverse of UnixToWindows
    EXPECT_EQ(WindowsToUnix(once, W), once);
}

TEST(PathConversions, UnixToWindowsRepairsTextReadThroughTheCodePage)
{
    const auto W = PathStyle::Windows;
    // The sizes prove that the literals hold what the test means: the repair joins two characters
    // into one, so 23 becomes 22.
    ASSERT_EQ(kJsonBar.size(), 23);
    const QString disk = UnixToWindows(kJsonBar, W, TextEncoding::Ansi);
    EXPECT_EQ(disk, kDiskBar);
    EXPECT_EQ(disk.size(), 22);
    EXPECT_EQ(UnixToWindows("", W, TextEncoding::Ansi), QString());
}

TEST(PathConversions, RealLettersAreNeverDamagedByTheRepair)
{
    const auto W = PathStyle::Windows;
    const QString real = QStringLiteral("C:/B\u00e4r");
    // From a file with a mark, from a \u escape or a Windows-1252 file alike.
    EXPECT_EQ(UnixToWindows(real, W, TextEncoding::Utf8Bom), QStringLiteral("C:\\B\u00e4r"));
    // In the code page this letter is the single byte E4. UTF-8 would need continuation bytes
    // after it, but an "r" follows, so the text is no UTF-8 and stays.
    EXPECT_EQ(UnixToWindows(real, W, TextEncoding::Ansi), QStringLiteral("C:\\B\u00e4r"));
    // A letter the code page lacks passes unchanged instead of becoming a best fit.
    EXPECT_EQ(UnixToWindows(QStringLiteral("C:/\u0141\u00f3d\u017a"), W, TextEncoding::Ansi),
              QStringLiteral("C:\\\u0141\u00f3d\u017a"));
    // Code-page characters that are no UTF-8 sequence pass unchanged.
    EXPECT_EQ(UnixToWindows(QStringLiteral("C:/\u00c3x"), W, TextEncoding::Ansi),
              QStringLiteral("C:\\\u00c3x"));
}

TEST(PathConversions, PosixStyleKeepsSlashesAndBackslashesAndOnlyRepairs)
{
    const auto P = PathStyle::Posix;
    EXPECT_EQ(PathToWindows("/home/a\\b", P), QStringLiteral("/home/a\\b"));
    EXPECT_EQ(WindowsToUnix("/home/a\\b", P), QStringLiteral("/home/a\\b"));
    EXPECT_EQ(UnixToWindows(QStringLiteral("/media/B\u00c3\u00a4r/x.png"), P, TextEncoding::Ansi),
              QStringLiteral("/media/B\u00e4r/x.png"));
}

TEST(PathConversions, IsDirectoryPathTellsFoldersFromFiles)
{
    test::TempFolder dir;
    const QString file = dir.write("a.png", "x");
    EXPECT_TRUE(IsDirectoryPath(dir.path()));
    EXPECT_FALSE(IsDirectoryPath(file));
    EXPECT_FALSE(IsDirectoryPath(dir.filePath("missing")));
    EXPECT_FALSE(IsDirectoryPath(QString()));
}

TEST(PathParts, PureFilenameFolderPartAndExtensionInBothStyles)
{
    // The pure name still has its folder in front; only the extension is cut off.
    struct Case
    {
        PathStyle style;
        const char *path;
        const char *pure;
        const char *folder;
        const char *upperExtension;
    };
    const auto W = PathStyle::Windows;
    const auto P = PathStyle::Posix;
    // A dot counts only after the last separator, so "C:\old.dir\clip" has no extension. Windows
    // style separates at a backslash or a colon, Posix style at a slash alone, so "a:b.gif" and
    // "a\b.gif" are whole file names there.
    const Case cases[] = {
        {W, "intro.final.mp4", "intro.final", "", ".MP4"},
        {W, "README", "README", "", ""},
        {W, "C:\\old.dir\\clip", "C:\\old.dir\\clip", "C:\\old.dir\\", ""},
        {W, ".mp4", "", "", ".MP4"},
        {W, "C:\\Media\\intro.mp4", "C:\\Media\\intro", "C:\\Media\\", ".MP4"},
        {W, "C:\\Slides", "C:\\Slides", "C:\\", ""},
        {W, "C:x.Png", "C:x", "C:", ".PNG"},
        {W, "my.scenes.json", "my.scenes", "", ".JSON"},
        {W, "a/b.c/d", "a/b", "", ".C/D"}, // a slash is not looked at
        {P, "/home/u/clip.MkV", "/home/u/clip", "/home/u/", ".MKV"},
        {P, "/home/u.v/clip", "/home/u.v/clip", "/home/u.v/", ""},
        {P, "/media/a:b.gif", "/media/a:b", "/media/", ".GIF"},
        {P, "/media/a\\b.gif", "/media/a\\b", "/media/", ".GIF"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(ExtractPureFilename(path, c.style), QString::fromUtf8(c.pure));
        EXPECT_EQ(folderPart(path, c.style), QString::fromUtf8(c.folder));
        EXPECT_EQ(upperExtensionOf(path, c.style), QString::fromUtf8(c.upperExtension));
    }
    EXPECT_EQ(withTrailingSeparator("C:\\Out", W), QStringLiteral("C:\\Out\\"));
    // A separator that is already there is not doubled.
    EXPECT_EQ(withTrailingSeparator("C:\\Out\\", W), QStringLiteral("C:\\Out\\"));
    EXPECT_EQ(withTrailingSeparator("/out", P), QStringLiteral("/out/"));
    // Only a to z are upper-cased.
    EXPECT_EQ(upperExtensionOf(QStringLiteral("x.\u00e9a"), W), QStringLiteral(".\u00e9A"));
}
