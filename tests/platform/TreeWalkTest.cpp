// The tree walk on this host: every entry once, at any depth, with counts and
// an early end; under Wine the same cases check the Windows walk.
#include "platform/TreeWalk.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <set>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using platform::testing::TempDir;

// Builds small real trees in a temporary folder and compares what the walk reports with what was
// put there. The first test covers the visited entries, the counts, a callback that ends the walk
// and a root that does not exist. The second asks what single paths lead to, adding links and a
// pipe on POSIX hosts.
TEST(TreeWalk, SeesEveryEntryOnceAtAnyDepthAndCanBeEnded)
{
    TempDir tree;
    tree.write(u"a.png", "a");
    tree.makeFolder(u"one/two/three");
    tree.write(u"one/two/three/b.png", "b");
    tree.write(u"one/\u00e9t\u00e9.txt", "c");
    tree.makeFolder(u"empty");

    std::set<std::u16string> seen;
    const platform::TreeWalkCounts counts =
        platform::walkTree(tree.at(), [&](const platform::TreeEntry &entry) {
            // insert() reports false for a path already seen, so a repeated entry fails here.
            // Plain concatenation gives a full path only because folder ends in a separator, which
            // is checked next.
            EXPECT_TRUE(seen.insert(entry.folder + entry.name).second);
            const char16_t last = entry.folder.back();
            EXPECT_TRUE(last == u'/' || last == u'\\');
            return true;
        });
    EXPECT_EQ(counts.folders, 5u); // the root, one, two, three, empty
    EXPECT_EQ(counts.files, 3u);
    EXPECT_EQ(counts.unreadable, 0u);
    EXPECT_FALSE(counts.cancelled);
    // Three files and four folders: the root is counted in folders but not passed to the callback.
    EXPECT_EQ(seen.size(), 7u);
    std::u16string deep = tree.at(u"one/two/three/b.png");
    EXPECT_EQ(seen.count(deep), 1u);
    EXPECT_EQ(seen.count(tree.at(u"one/\u00e9t\u00e9.txt")), 1u);

    // The first visit gives 1 < 2 and goes on; the second gives 2 < 2, which is false and ends the
    // walk.
    int visits = 0;
    const platform::TreeWalkCounts ended =
        platform::walkTree(tree.at(), [&](const platform::TreeEntry &) { return ++visits < 2; });
    EXPECT_TRUE(ended.cancelled);
    EXPECT_EQ(visits, 2);

    EXPECT_EQ(
        platform::walkTree(tree.at(u"missing"), [](const platform::TreeEntry &) { return true; })
            .unreadable,
        1u);
}

// A walk's hit is judged on what it leads to: the kind, links followed, and
// which file it is, however it was reached.
TEST(TreeWalk, TargetsAreJudgedWithLinksFollowed)
{
    using Kind = platform::PathTarget::Kind;
    TempDir tree;
    tree.makeFolder(u"one");
    tree.write(u"one/a.png", "a");
    tree.write(u"one/b.png", "b");
    const platform::PathTarget a = platform::targetOf(tree.at(u"one/a.png"));
    EXPECT_EQ(a.kind, Kind::File);
    EXPECT_TRUE(a.sameAs(platform::targetOf(tree.at(u"one/../one/a.png"))));
    // Both files hold one byte, so equal size must not make them the same.
    EXPECT_FALSE(a.sameAs(platform::targetOf(tree.at(u"one/b.png"))));
    EXPECT_EQ(platform::targetOf(tree.at(u"one")).kind, Kind::Folder);
    EXPECT_EQ(platform::targetOf(tree.at(u"missing.png")).kind, Kind::Nothing);
    EXPECT_EQ(platform::targetOf(u"").kind, Kind::Nothing);
#ifndef _WIN32
    // A relative link target is resolved from the link's own folder, so this one leads to
    // one/a.png.
    std::filesystem::create_symlink("a.png", tree.native(u"one/link.png"));
    std::filesystem::create_symlink("gone.png", tree.native(u"one/dangling.png"));
    std::filesystem::create_directory_symlink("one", tree.native(u"linked"));
    ASSERT_EQ(::mkfifo(tree.native(u"pipe").c_str(), 0600), 0);
    EXPECT_TRUE(a.sameAs(platform::targetOf(tree.at(u"one/link.png"))));
    EXPECT_TRUE(a.sameAs(platform::targetOf(tree.at(u"linked/a.png"))));
    // The link itself exists, but its target does not, and the target decides.
    EXPECT_EQ(platform::targetOf(tree.at(u"one/dangling.png")).kind, Kind::Nothing);
    EXPECT_EQ(platform::targetOf(tree.at(u"linked")).kind, Kind::Folder);
    EXPECT_EQ(platform::targetOf(tree.at(u"pipe")).kind, Kind::Other);
#endif
}

} // namespace
