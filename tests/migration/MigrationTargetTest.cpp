// What is already in the target folder survives a migration: a file or folder
// of the same name is reused when it holds the same content, and otherwise
// the copy takes the next free name.
#include "MigrationFixture.h"
#include "migration/TargetNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tessary;
using namespace tessary::test;

namespace {

// Far from the present, so a file that is written again during a test gets a visibly different
// time.
const QDateTime kLongAgo = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

void setModified(const QString &path, const QDateTime &at)
{
    QFile file(path);
    // ReadWrite keeps the file's bytes, where WriteOnly alone would truncate them. The file has to
    // be open for setFileTime to work.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString &path)
{
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Both markers are filled in one arg call, so a percent sign in the name is not taken for the
// second marker. The path goes into the JSON unescaped, so callers pass forward slashes: either
// "M/...", which load() expands, or a jsonTarget() path.
QString imageSource(const QString &name, const QString &path)
{
    return QStringLiteral(R"({"id": "image_source", "name": "%1", "settings": {"file": "%2"}})")
        .arg(name, path);
}

class MigrationTargetTest : public MigrationFixture, public ::testing::WithParamInterface<PathStyle>
{
protected:
    void SetUp() override
    {
        MigrationFixture::SetUp();
        // Comes after the base SetUp, which creates the folders that useStyle rewrites or
        // replaces, and before any load or put, because those build their paths from the style.
        useStyle(GetParam());
    }

    QString inTarget(const QString &name) const { return targetDir() + name; }

    // The file name follows from the fixed clock, so this finds the first save into the scenes
    // folder; a test here migrates once.
    QString newText() const { return QString::fromUtf8(readAll(newFilePath())); }
    // The quotes on both sides make a search match a whole JSON value: the path of "slides" is not
    // found within that of "slides (2)".
    QString valueOf(const QString &newPath) const
    {
        return QStringLiteral("\"") + newPath + QStringLiteral("\"");
    }
};

// One attempt, one row per way a name can already be taken in the target.
TEST_P(MigrationTargetTest, ExistingFilesAreReusedWhenEqualAndOtherwiseKeptBesideTheCopy)
{
    const QString theirs = jsonTarget("theirs.png"); // an excluded row's file, in the target
    load(QStringLiteral(R"({"name": "Show", "sources": [%1, %2, %3, %4, %5, %6],
        "transitions": []})")
             .arg(imageSource("Diff", "M/diff.png"), imageSource("Same", "M/same.png"),
                  imageSource("Twice", "M/twice.png"), imageSource("Link", "M/link.png"),
                  imageSource("Kept", theirs), imageSource("Theirs", "M/theirs.png")));
    // Each medium's bytes hold its own name, for example "new diff.png", so a later read shows
    // which source a copy came from.
    for (const char *name : {"diff.png", "same.png", "twice.png", "link.png", "theirs.png"})
        mediaFile(name, QByteArray("new ") + name);
    put(inTarget("diff.png"), "someone else's");
    // The same bytes as the medium, so this name is taken by an equal file. The old time set next
    // tells reuse apart from a rewrite, which would leave identical bytes.
    put(inTarget("same.png"), "new same.png");
    setModified(inTarget("same.png"), kLongAgo);
    // Two names are taken by different content, so the search for a free one has to go past (2)
    // and end at (3).
    put(inTarget("twice.png"), "older");
    put(inTarget("twice (2).png"), "old");
    const QString elsewhere = tmp.write("elsewhere.png", "not in the target");
    // The link leads out of the target to a file with other content. Writing through it would
    // change elsewhere.png, which is why both the link and that file are checked afterwards. The
    // put calls above have already created the target folder, which link() does not do.
    ASSERT_TRUE(QFile::link(elsewhere, inTarget("link.png")));
    put(inTarget("theirs.png"), "the excluded row's picture");

    addRow("Diff", "diff.png");
    addRow("Same", "same.png");
    addRow("Twice", "twice.png");
    addRow("Link", "link.png");
    catalogue.SourceList.add(row("Kept", PathToWindows(theirs, style), theirs));
    catalogue.SourceList[5].ExludeFromMigration = true;
    addRow("Theirs", "theirs.png");
    const MigrationOutcome outcome = migrate();
    ASSERT_EQ(outcome.result, MigrationResult::Saved) << log.messages.join('\n').toStdString();

    EXPECT_EQ(readAll(inTarget("diff.png")), "someone else's");
    EXPECT_EQ(readAll(inTarget("diff (2).png")), "new diff.png");
    EXPECT_EQ(readAll(inTarget("same.png")), "new same.png");
    EXPECT_EQ(modified(inTarget("same.png")), kLongAgo) << "an equal file was written again";
    EXPECT_FALSE(QFileInfo::exists(inTarget("same (2).png")));
    EXPECT_EQ(readAll(inTarget("twice.png")), "older");
    EXPECT_EQ(readAll(inTarget("twice (2).png")), "old");
    EXPECT_EQ(readAll(inTarget("twice (3).png")), "new twice.png");
#ifndef _WIN32 // QFile::link makes an ordinary shortcut file on Windows
    EXPECT_TRUE(QFileInfo(inTarget("link.png")).isSymLink());
#endif
    EXPECT_EQ(readAll(elsewhere), "not in the target");
    EXPECT_EQ(readAll(inTarget("link (2).png")), "new link.png");
    EXPECT_EQ(readAll(inTarget("theirs.png")), "the excluded row's picture");
    EXPECT_EQ(readAll(inTarget("theirs (2).png")), "new theirs.png");

    // The saved collection has to name the file each row ended up with: the reused same.png, the
    // numbered copies, and theirs.png unchanged for the excluded row beside theirs (2).png for the
    // migrated one.
    const QString text = newText();
    for (const char *name : {"diff (2).png", "same.png", "twice (3).png", "link (2).png",
                             "theirs.png", "theirs (2).png"})
        EXPECT_TRUE(text.contains(valueOf(jsonTarget(name)))) << name;
    EXPECT_TRUE(log.messages.contains("  The target folder already holds another item named "
                                      "diff.png - this one is copied as diff (2).png"));
    EXPECT_TRUE(log.messages.contains(
        "  The target folder already holds this file with the same content - not copied again"));
}

// The target starts empty here, so the clashes arise between the rows of one attempt, and the log
// words them differently from a clash with a file that was there before.
TEST_P(MigrationTargetTest, SameNamedFilesFromTwoFoldersAreKeptApart)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "image_source", "name": "A", "settings": {"file": "M/one/logo.png"}},
        {"id": "image_source", "name": "B", "settings": {"file": "M/two/logo.png"}},
        {"id": "image_source", "name": "C", "settings": {"file": "M/three/logo.png"}},
        {"id": "image_source", "name": "B again", "settings": {"file": "M/two/logo.png"}}],
        "transitions": []})"));
    mediaFile("one/logo.png", "one");
    mediaFile("two/logo.png", "two");
    mediaFile("three/logo.png", "three");
    addRow("A", "one/logo.png");
    addRow("B", "two/logo.png");
    addRow("C", "three/logo.png");
    addRow("B again", "two/logo.png");
    const MigrationOutcome outcome = migrate();

    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(readAll(inTarget("logo.png")), "one");
    EXPECT_EQ(readAll(inTarget("logo (2).png")), "two");
    EXPECT_EQ(readAll(inTarget("logo (3).png")), "three");
    // "B" and "B again" name the same source file, so they share one copy and its path occurs
    // twice; a second copy would have taken a further number.
    EXPECT_EQ(newText().count(valueOf(jsonTarget("logo (2).png"))), 2);
    EXPECT_TRUE(newText().contains(valueOf(jsonTarget("logo (3).png"))));
    EXPECT_TRUE(log.messages.contains("  Another item already uses the name logo.png in the "
                                      "target folder - this one is copied as logo (2).png"));
    EXPECT_TRUE(log.messages.contains("  Copy Dst: " + inTarget("logo (2).png")));
}

INSTANTIATE_TEST_SUITE_P(PathStyles, MigrationTargetTest,
                         ::testing::Values(PathStyle::Posix, PathStyle::Windows));

// Folder rows run in the host's style only (see MigrationFixture).
class MigrationFolderTargetTest : public MigrationTargetTest
{};

// Both a.png files have the same name on purpose: if the trailing slash made the folder's name
// empty, its a.png would land directly in the target and clash with the first.
TEST_P(MigrationFolderTargetTest, AFolderEntryWithATrailingSeparatorKeepsItsName)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [%1,
        {"id": "slideshow", "name": "Other", "settings": {"files": [{"value": "M/other/"}]}}],
        "transitions": []})")
             .arg(imageSource("A", "M/a.png")));
    mediaFile("a.png", "the first a");
    mediaFile("other/a.png", "the other a");
    addRow("A", "a.png");
    addRow("Other", "other/");
    const MigrationOutcome outcome = migrate();

    ASSERT_EQ(outcome.result, MigrationResult::Saved) << log.messages.join('\n').toStdString();
    EXPECT_EQ(readAll(inTarget("a.png")), "the first a");
    EXPECT_EQ(readAll(inTarget("other/a.png")), "the other a");
    // The new collection holds the folder without its trailing slash, while the logged destination
    // below keeps the separator.
    EXPECT_TRUE(newText().contains(valueOf(jsonTarget("other"))));
    EXPECT_TRUE(
        log.messages.contains("  Copy Dst: " + QDir::toNativeSeparators(inTarget("other/"))));
}

// One differing file sends the whole folder to a new name: slides/a.png differs, so the copy
// becomes "slides (2)". A file that is merely absent does not: clips holds an equal one.mp4 and
// lacks two.mp4, so the folder is reused and just two.mp4 is added.
TEST_P(MigrationFolderTargetTest, AFolderOfTheSameNameIsReusedOnlyWhenItsFilesAreTheSame)
{
    load(QStringLiteral(R"({"name": "Show", "sources": [
        {"id": "slideshow", "name": "S", "settings": {"files": [{"value": "M/slides"}]}},
        {"id": "vlc_source", "name": "C", "settings": {"playlist": [{"value": "M/clips"}]}}],
        "transitions": []})"));
    mediaFile("slides/a.png", "new a");
    mediaFile("clips/one.mp4", "one");
    mediaFile("clips/two.mp4", "two");
    put(inTarget("slides/a.png"), "someone else's a");
    put(inTarget("clips/one.mp4"), "one");
    setModified(inTarget("clips/one.mp4"), kLongAgo);
    addRow("S", "slides");
    addRow("C", "clips");
    const MigrationOutcome outcome = migrate();

    ASSERT_EQ(outcome.result, MigrationResult::Saved) << log.messages.join('\n').toStdString();
    EXPECT_EQ(readAll(inTarget("slides/a.png")), "someone else's a");
    EXPECT_EQ(readAll(inTarget("slides (2)/a.png")), "new a");
    EXPECT_EQ(modified(inTarget("clips/one.mp4")), kLongAgo);
    EXPECT_EQ(readAll(inTarget("clips/two.mp4")), "two");
    EXPECT_FALSE(QFileInfo::exists(inTarget("clips (2)")));
    EXPECT_TRUE(newText().contains(valueOf(jsonTarget("slides (2)"))));
    EXPECT_TRUE(newText().contains(valueOf(jsonTarget("clips"))));
}

// The empty derived class exists as a suite of its own, so that its tests get the host's style
// alone instead of both styles.
INSTANTIATE_TEST_SUITE_P(HostStyle, MigrationFolderTargetTest, ::testing::Values(hostPathStyle()));

} // namespace

TEST(TargetName, IsTheLastPartAfterTrailingSeparatorsAndNeverEmptyOrADotName)
{
    struct Case
    {
        QString path;
        PathStyle style;
        QString name;
        // What leadsOutside() answers for the extracted name, not for the whole path.
        bool refused;
    };
    const PathStyle W = PathStyle::Windows;
    const PathStyle P = PathStyle::Posix;
    // Windows style takes both slashes as separators, so "C:\Media\other/" still gives "other". A
    // bare drive or root leaves an empty name. Dot names come back as they are, and it is
    // leadsOutside() that turns them down: "/media/deep/.." gives "..", which joined to the target
    // would point to its parent.
    const Case cases[] = {
        {"C:\\Media\\other\\", W, "other", false},
        {"C:\\Media\\other/", W, "other", false},
        {"/media/other//", P, "other", false},
        {"/media/a\\", P, "a\\", false}, // a backslash is a name character there
        {"C:\\", W, "", true},
        {"C:", W, "", true},
        {"/", P, "", true},
        {"/media/deep/..", P, "..", true},
        {"C:\\Media\\.\\", W, ".", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(nameInTarget(c.path, c.style), c.name);
        EXPECT_EQ(leadsOutside(nameInTarget(c.path, c.style)), c.refused);
    }
}
