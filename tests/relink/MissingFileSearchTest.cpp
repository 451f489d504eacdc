// Finding missing files in real trees inside a temporary folder.
#include "relink/MissingFileSearch.h"

#include "support/TestFiles.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace tessary;
using namespace tessary::test;

namespace {

// GoogleTest builds a new fixture object for each test, so every test works in a TempFolder of its
// own and cannot pick up candidates that another test wrote.
class MissingFileSearchTest : public ::testing::Test
{
protected:
    TempFolder tree;

    // A new file; its path as the search gives paths back, in the disk form.
    QString file(const QString &relative)
    {
        // The relative path doubles as the content, so files at different paths also differ in
        // their bytes. The returned path must be in the disk form because the tests compare it
        // directly with chosen().
        return QDir::toNativeSeparators(tree.write(relative, relative.toUtf8()));
    }
    // Empty roots stand for the whole temporary tree. The case rule is set on every call, so no
    // test here depends on what SearchOptions starts with.
    SearchOutcome search(const QVector<MissingItem> &missing, bool ignoreCase = false,
                         QStringList roots = {})
    {
        SearchOptions options;
        options.ignoreCase = ignoreCase;
        return searchMissing(missing, roots.isEmpty() ? QStringList{tree.path()} : roots, options);
    }
};

// The count runs from the folder that holds the item upwards and stops at the first pair of names
// that differ. For D:/Stream/Overlays/Intro/logo.png against /x/Overlays/Intro/logo.png, Intro and
// Overlays agree and then Stream meets x, which gives 2.
TEST(MissingFileRanking, TrailingFoldersAgreeFromTheNearestUp)
{
    // Both slashes separate names in a missing path, whichever system the test runs on. A closing
    // slash adds no empty name: in C:/Stream/slides/ the item is slides and Stream is its one
    // agreeing folder. A bare name has no folders to compare and gives 0.
    const struct
    {
        const char *missing;
        const char *candidate;
        bool ignoreCase;
        int agreeing;
    } cases[] = {
        {"D:/Stream/Overlays/Intro/logo.png", "/x/Overlays/Intro/logo.png", false, 2},
        {"D:/Stream/Overlays/Intro/logo.png", "/x/Old/logo.png", false, 0},
        {"D:\\Stream\\Overlays\\logo.png", "/home/Stream/Overlays/logo.png", false, 2},
        {"C:/Users/Bob/Videos/intro.mp4", "/home/robert/Videos/intro.mp4", false, 1},
        {"C:/Stream/intro.mp4", "/home/STREAM/intro.mp4", false, 0},
        {"C:/Stream/intro.mp4", "/home/STREAM/intro.mp4", true, 1},
        {"C:/Stream/slides/", "/home/Stream/slides", false, 1},
        {"logo.png", "/home/logo.png", false, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(agreeingFolders(QString::fromUtf8(c.missing), QString::fromUtf8(c.candidate),
                                  c.ignoreCase),
                  c.agreeing)
            << c.missing << " / " << c.candidate;
    }
    // The name to look for is the last part of the path that is not empty, so a folder written
    // with a closing slash still yields its own name.
    EXPECT_EQ(missingName("C:/Stream/slides/"), "slides");
    EXPECT_EQ(missingName("C:\\Stream\\logo.png"), "logo.png");
}

// The old and the new tree share nothing above Stream, so the rows can be found by name and
// trailing folders alone. Results come back in the order of the rows asked for, which is why they
// can be checked by index.
TEST_F(MissingFileSearchTest, AMovedTreeIsFoundAtAnyDepthFilesAndFolders)
{
    const QString logo = file("disk/new/deep/er/Stream/Overlays/logo.png");
    const QString clip = file("disk/new/deep/er/Stream/clip.mp4");
    tree.makeFolder("disk/new/deep/er/Stream/slides");
    file("disk/elsewhere/slides"); // a file named like the folder row
    const SearchOutcome found = search({{"C:/Users/Bob/Stream/Overlays/logo.png", ItemKind::File},
                                        {"C:/Users/Bob/Stream/clip.mp4", ItemKind::File},
                                        {"C:/Users/Bob/Stream/slides", ItemKind::Folder},
                                        {"C:/Users/Bob/Stream/gone.png", ItemKind::File}});
    // This must stop the test when it fails, because the lines below index all four results.
    ASSERT_EQ(found.results.size(), 4);
    EXPECT_EQ(found.results[0].chosen(), logo);
    EXPECT_EQ(found.results[1].chosen(), clip);
    EXPECT_EQ(found.results[2].chosen(),
              QDir::toNativeSeparators(tree.filePath("disk/new/deep/er/Stream/slides")));
    EXPECT_EQ(found.results[2].candidates.size(), 1); // the file of that name is no folder
    // A row without any match keeps its place in the results and says NotFound; it is not dropped.
    EXPECT_EQ(found.results[3].finding, Finding::NotFound);
    EXPECT_EQ(found.unreadable, 0u);
    EXPECT_FALSE(found.cancelled);
    // Three files were written: logo.png, clip.mp4 and the plain file named slides. The check is a
    // lower bound, so a walk that counts more than these still passes.
    EXPECT_GE(found.files, 3u);
}

// For logo.png, folder a agrees on Intro and Overlays (2) and folder b on nothing (0), so a wins.
// For song.mp3, c and d each agree on Intro alone (1 and 1), so neither is preferred.
TEST_F(MissingFileSearchTest, TheTailOfFoldersDecidesAndATieIsLeftToTheUser)
{
    const QString intro = file("a/Overlays/Intro/logo.png");
    file("b/Old/logo.png");
    file("c/Intro/song.mp3");
    file("d/Intro/song.mp3");
    const SearchOutcome found = search({{"D:/Stream/Overlays/Intro/logo.png", ItemKind::File},
                                        {"D:/Stream/Intro/song.mp3", ItemKind::File}});
    EXPECT_EQ(found.results[0].finding, Finding::Found);
    EXPECT_EQ(found.results[0].chosen(), intro);
    EXPECT_EQ(found.results[0].candidates[0].agreeingFolders, 2);
    // The loser stays in the list behind the winner, so a clear finding can still have several
    // candidates.
    EXPECT_EQ(found.results[0].candidates.size(), 2);
    EXPECT_EQ(found.results[1].finding, Finding::Ambiguous);
    // An ambiguous row must give an empty choice, otherwise a caller that uses chosen() would
    // silently take one of two equal files.
    EXPECT_TRUE(found.results[1].chosen().isEmpty());
    EXPECT_EQ(found.results[1].candidates.size(), 2);
}

// The same file is searched for twice, first with exact names and then with letter case ignored,
// so the option alone accounts for the different finding.
TEST_F(MissingFileSearchTest, ACaseDifferenceCountsOnlyWhereNamesIgnoreCaseAndRanksLower)
{
    const QString upper = file("x/LOGO.png");
    EXPECT_EQ(search({{"C:/Stream/logo.png", ItemKind::File}}).results[0].finding,
              Finding::NotFound);
    const SearchOutcome insensitive = search({{"C:/Stream/logo.png", ItemKind::File}}, true);
    EXPECT_EQ(insensitive.results[0].chosen(), upper);
    EXPECT_FALSE(insensitive.results[0].candidates[0].exactCase);

    // Neither x nor y agrees with Stream, so both files have 0 agreeing folders. The exact
    // spelling of logo.png is what breaks the tie and makes the row Found instead of Ambiguous.
    const QString exact = file("y/logo.png");
    const SearchOutcome both = search({{"C:/Stream/logo.png", ItemKind::File}}, true);
    EXPECT_EQ(both.results[0].finding, Finding::Found);
    EXPECT_EQ(both.results[0].chosen(), exact);
}

// Symbolic links, folder permissions and named pipes as POSIX has them.
#ifndef _WIN32
TEST_F(MissingFileSearchTest, LinkLoopsUnreadableFoldersAndRepeatedRootsAreHarmless)
{
    const QString logo = file("media/logo.png");
    // The target is relative to the folder media, so the link leads back to the top of the tree. A
    // walk that entered it would go round through media/back/media/back without end.
    ASSERT_EQ(::symlink("..", QFile::encodeName(tree.filePath("media/back")).constData()), 0);
    tree.makeFolder("locked");
    // The file has to be written before the folder loses its permissions, since an ordinary user
    // could not create it afterwards.
    file("locked/logo.png");
    ::chmod(QFile::encodeName(tree.filePath("locked")).constData(), 0);
    // The superuser is not held back by permission bits, so the locked folder stays readable when
    // the tests run as root and the expected numbers differ.
    const bool rootReadsAnything = ::geteuid() == 0;

    // The second root lies inside the first, so media/logo.png is reached twice. The permissions
    // are given back right after the search and before any check, so that the folder can be opened
    // and emptied again whatever the checks find.
    const SearchOutcome found = search({{"C:/media/logo.png", ItemKind::File}}, false,
                                       {tree.path(), tree.filePath("media")});
    ::chmod(QFile::encodeName(tree.filePath("locked")).constData(), 0755);

    // The link is seen but never entered; the second root repeats a file.
    EXPECT_EQ(found.results[0].chosen().toStdString(), logo.toStdString());
    // As root, locked/logo.png is a second candidate, but it agrees on no folder while
    // media/logo.png agrees on one, so the choice is the same in both cases.
    const qsizetype expected = rootReadsAnything ? 2 : 1;
    EXPECT_EQ(found.results[0].candidates.size(), expected);
    EXPECT_EQ(found.unreadable, rootReadsAnything ? 0u : 1u);
}

// Only what the row was can stand in for it: a regular file for a file row,
// a folder for a folder row, links followed to a target that exists. A file
// reached by two paths is one candidate, never a tie.
TEST(MissingFileCandidates, AreRealFilesAndFoldersEachCountedOnce)
{
    // The target is stored as written, so a relative one is resolved from the folder that holds
    // the link, not from the tree. A failed ASSERT in here leaves this lambda only; the test
    // itself goes on.
    const auto link = [](const TempFolder &tree, const QString &target, const QString &name) {
        QDir().mkpath(QFileInfo(tree.filePath(name)).absolutePath());
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(tree.filePath(name)).constData()),
                  0);
    };
    // Opening a pipe for reading normally blocks until a writer appears, so a search that opened
    // what it finds would hang on this entry.
    const auto fifo = [](const TempFolder &tree, const QString &name) {
        QDir().mkpath(QFileInfo(tree.filePath(name)).absolutePath());
        ASSERT_EQ(::mkfifo(QFile::encodeName(tree.filePath(name)).constData(), 0600), 0);
    };
    struct Case
    {
        const char *what;
        ItemKind kind;
        // Fills a folder that was created for this case alone. The lambdas capture link and fifo
        // by reference, which holds because both live until the end of the test.
        std::function<void(const TempFolder &)> make;
        QStringList roots; // below the tree; empty: the tree itself
        Finding finding;
        QString chosen; // below the tree
        // The expected number of candidates, which shows whether an entry was left out altogether
        // or merely ranked lower.
        qsizetype candidates;
    };
    const Case cases[] = {
        {"a dangling link",
         ItemKind::File,
         [&](const TempFolder &t) { link(t, "gone.png", "Overlays/logo.png"); },
         {},
         Finding::NotFound,
         {},
         0},
        {"a pipe",
         ItemKind::File,
         [&](const TempFolder &t) { fifo(t, "Overlays/logo.png"); },
         {},
         Finding::NotFound,
         {},
         0},
        {"a dangling link beside a real file, however well its folders agree",
         ItemKind::File,
         [&](const TempFolder &t) {
             // The link agrees on Overlays and Stream, the real file on nothing. If a dangling
             // link counted at all, it would win by 2 to 0.
             link(t, "gone.png", "Stream/Overlays/logo.png");
             t.write("old/logo.png", "png");
         },
         {},
         Finding::Found,
         "old/logo.png",
         1},
        {"a link to a file",
         ItemKind::File,
         [&](const TempFolder &t) {
             t.write("store/x.png", "png");
             // The name of the link is what matches, not the name of its target x.png, and the
             // path given back is that of the link.
             link(t, "../store/x.png", "Overlays/logo.png");
         },
         {},
         Finding::Found,
         "Overlays/logo.png",
         1},
        {"a file and a link to it: one file",
         ItemKind::File,
         [&](const TempFolder &t) {
             // Both paths end in one file and both agree on 0 folders, so counting them separately
             // would make the row Ambiguous.
             t.write("a/logo.png", "png");
             link(t, "../a/logo.png", "b/logo.png");
         },
         {},
         Finding::Found,
         "a/logo.png",
         1},
        {"a search folder and a link to it",
         ItemKind::File,
         [&](const TempFolder &t) {
             t.write("media/logo.png", "png");
             // Both names are search folders and lead to the same logo.png. The expected path goes
             // through linked, although media stands first in the roots.
             link(t, "media", "linked");
         },
         {"media", "linked"},
         Finding::Found,
         "linked/logo.png",
         1},
        {"a folder row: a file and a pipe of its name are no folder",
         ItemKind::Folder,
         [&](const TempFolder &t) {
             // Three entries are called slides: a file, a pipe and a link to a folder. Only the
             // link can stand for a folder row, even though its target has another name.
             t.write("a/slides", "file");
             fifo(t, "b/slides");
             t.makeFolder("store/pictures");
             link(t, "../store/pictures", "c/slides");
         },
         {},
         Finding::Found,
         "c/slides",
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that files of one case cannot turn up as candidates in the
        // next.
        TempFolder tree;
        c.make(tree);
        QStringList roots;
        for (const QString &root : c.roots)
            roots << tree.filePath(root);
        // Both missing paths share the folders Stream and Overlays; the kind decides the last name
        // and what sort of entry may match.
        const SearchOutcome found =
            searchMissing({{c.kind == ItemKind::Folder ? "D:/Stream/Overlays/slides"
                                                       : "D:/Stream/Overlays/logo.png",
                            c.kind}},
                          roots.isEmpty() ? QStringList{tree.path()} : roots, {});
        const SearchResult &result = found.results[0];
        EXPECT_EQ(result.finding, c.finding);
        EXPECT_EQ(result.candidates.size(), c.candidates);
        // No change to the disk form is needed here, because this part is not built on Windows and
        // the disk form elsewhere uses forward slashes.
        EXPECT_EQ(result.chosen(), c.chosen.isEmpty() ? QString() : tree.filePath(c.chosen));
    }
}
#endif

// A root that does not exist and a root that is a file are both reported in missingRoots, in the
// order they were given. They do not count as unreadable, and the good root between them is still
// searched.
TEST_F(MissingFileSearchTest, ASearchFolderThatIsNotThereIsNamed)
{
    const QString logo = file("media/logo.png");
    const QString gone = tree.filePath("no such folder");
    const QString aFile = tree.filePath("media/logo.png");
    const SearchOutcome found =
        search({{"C:/media/logo.png", ItemKind::File}}, false, {gone, tree.path(), aFile});
    EXPECT_EQ(found.missingRoots, QStringList({gone, aFile}));
    EXPECT_EQ(found.unreadable, 0u);
    EXPECT_EQ(found.results[0].chosen(), logo);
}

// The flag is set before the search starts, so a file that would match is not found. The row still
// gets a result, and cancelled is what tells this NotFound from a real one.
TEST_F(MissingFileSearchTest, ACancelEndsTheWalk)
{
    file("a/logo.png");
    // The options hold a pointer to this flag, so it has to outlive the search.
    std::atomic<bool> cancel{true};
    SearchOptions options;
    options.cancel = &cancel;
    const SearchOutcome found =
        searchMissing({{"C:/logo.png", ItemKind::File}}, {tree.path()}, options);
    EXPECT_TRUE(found.cancelled);
    EXPECT_EQ(found.results[0].finding, Finding::NotFound);
}

} // namespace
