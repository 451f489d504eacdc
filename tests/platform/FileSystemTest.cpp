// File and folder services, each against a fresh temporary folder.
#include "platform/FileSystem.h"

#include "TempDir.h"
#include "platform/CodePage.h"
#ifndef _WIN32
#include "platform/NoReplaceRenamePosix.h"
#endif

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace std::literals;
using platform::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// A space, an accented letter, a Chinese character and a surrogate pair in one name, so that a
// test using it also covers the conversion of names.
const std::u16string unicodeName = u"Zo\u00EB \u4E2D \U0001F600.txt";

// The bytes follow from the index alone, so two calls agree. The i / 251 term shifts the run as it
// goes: byte 251 is (1757 + 1) & 0xFF = 222, where i * 7 alone gives 221. With it the bytes repeat
// after 64256 instead of after 256, so chunks of a power-of-two size that were swapped or written
// twice show up in a comparison.
std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

// Takes its list by value, so the caller's own order stays as it was. Directory listings come in
// no set order; both sides of a comparison pass through here or are written in sorted order.
std::vector<std::u16string> sorted(std::vector<std::u16string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Everything in folder, hidden entries included.
std::vector<std::u16string> entriesOf(const fs::path &folder)
{
    std::vector<std::u16string> entries;
    for (const auto &entry : fs::directory_iterator(folder))
        entries.push_back(entry.path().filename().u16string());
    return sorted(entries);
}

// SCOPED_TRACE needs narrow text, so paths are turned into UTF-8 before they are put in a message.
std::string show(const std::u16string &path)
{
    return platform::encodeUtf8(path);
}

#ifdef _WIN32
// Holds a file open without sharing it, as another program may.
class HeldFile
{
public:
    // A share mode of 0 makes other attempts to open the file for reading or writing fail until
    // this handle is closed. A failed open does not throw; it leaves INVALID_HANDLE_VALUE, so a
    // test has to ask isHeld() before it relies on the lock.
    explicit HeldFile(const fs::path &path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~HeldFile()
    {
        if (isHeld())
            ::CloseHandle(handle_);
    }
    // The handle has one owner. A copy would close it a second time in its destructor.
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    bool isHeld() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};
#else
// Root reads files whatever their mode says.
bool permissionsAreEnforced()
{
    return ::geteuid() != 0;
}
#endif

// GoogleTest builds a new fixture object for each test, and with it a new dir, so no test sees the
// files of another.
class FileSystem : public ::testing::Test
{
protected:
    TempDir dir;
};

TEST_F(FileSystem, ReadWholeFileReturnsEveryByte)
{
    // The s suffix keeps the text that starts with a NUL; as a plain literal it would end there
    // and add nothing. CR LF and 0x1A are what a read in text mode on Windows would change or stop
    // at. The large size is 17 bytes past a whole number of mebibytes, so the last chunk is a
    // partial one.
    const std::vector<std::pair<std::u16string, std::string>> files = {
        {u"empty.bin", ""},
        {u"all bytes.bin", pattern(256) + "\0\r\n\x1A"s},
        {u"large.bin", pattern(3 * 1024 * 1024 + 17)},
        {unicodeName, "named"},
    };
    for (const auto &[name, bytes] : files) {
        SCOPED_TRACE(show(name));
        dir.write(name, bytes);
        const platform::ReadResult result = platform::readWholeFile(dir.at(name));
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.error.empty());
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing megabytes of
        // bytes.
        EXPECT_TRUE(result.bytes == bytes);
    }
}

TEST_F(FileSystem, ReadWholeFileGivesTheSystemsReason)
{
    dir.makeFolder(u"folder");
    // The last path has a NUL and one more letter after the folder's name. It must fail like the
    // others, with a reason, and not be quietly taken for some shorter path.
    std::vector<std::u16string> paths = {dir.at(u"missing.txt"), dir.at(u"folder"),
                                         dir.at(u"folder") + u"\0x"s};
#ifndef _WIN32
    dir.write(u"unreadable.txt", "secret");
    // Taking all permissions away stops an ordinary user but not root, so the path joins the list
    // only where the refusal can be expected.
    fs::permissions(dir.native(u"unreadable.txt"), fs::perms::none);
    if (permissionsAreEnforced())
        paths.push_back(dir.at(u"unreadable.txt"));
    // A named pipe with no writer must not keep the read waiting.
    ASSERT_EQ(::mkfifo(dir.native(u"pipe.json").c_str(), 0600), 0);
    paths.push_back(dir.at(u"pipe.json"));
#endif
    for (const std::u16string &path : paths) {
        SCOPED_TRACE(show(path));
        const platform::ReadResult result = platform::readWholeFile(path);
        EXPECT_FALSE(result.ok);
        // A failure hands back no bytes at all, so a caller cannot mistake part of a file for the
        // whole.
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_FALSE(result.error.empty());
    }
}

// The expected answers for one path. Both flags false means that neither question is answered with
// yes, which covers a named pipe as well as a missing name; no row sets both.
struct Existence
{
    std::u16string path;
    bool file;
    bool folder;
};

TEST_F(FileSystem, TellsFilesFromFoldersFromNothing)
{
    dir.write(u"file.txt", "x");
    dir.write(unicodeName, "x");
    dir.makeFolder(u"folder");
    // A path below a file and an empty path are plain "no" answers, not errors. The folder of the
    // test itself, dir.at() without a name, counts as a folder.
    std::vector<Existence> cases = {
        {dir.at(u"file.txt"), true, false},
        {dir.at(unicodeName), true, false},
        {dir.at(u"folder"), false, true},
        {dir.at(), false, true},
        {dir.at(u"missing"), false, false},
        {dir.at(u"file.txt/inside"), false, false},
        {dir.at(u"file.txt") + u"\0.bak"s, false, false}, // a NUL must not cut the name short
        {u"", false, false},
    };
#ifndef _WIN32
    // These questions follow links: a link answers as what it points to, and a link to nothing as
    // missing. pathKind, tested further down, does not follow them.
    fs::create_symlink(dir.native(u"file.txt"), dir.native(u"link to file"));
    fs::create_symlink(dir.native(u"folder"), dir.native(u"link to folder"));
    fs::create_symlink(dir.native(u"gone"), dir.native(u"dangling"));
    dir.write(u"unreadable.txt", "x");
    fs::permissions(dir.native(u"unreadable.txt"), fs::perms::none);
    ASSERT_EQ(::mkfifo(dir.native(u"fifo").c_str(), 0600), 0);
    dir.write(u"back\\slash.txt", "x");
    cases.insert(cases.end(), {
                                  {dir.at(u"link to file"), true, false},
                                  {dir.at(u"link to folder"), false, true},
                                  {dir.at(u"dangling"), false, false},
                                  // Unreadable still exists: only Windows has held files.
                                  {dir.at(u"unreadable.txt"), true, false},
                                  {dir.at(u"fifo"), false, false},
                                  // A backslash is an ordinary name character here.
                                  {dir.at(u"back\\slash.txt"), true, false},
                                  {dir.at(u"folder\\"), false, false},
                              });
#else
    // Attributes hide nothing from these tests, and a file another program
    // holds without sharing still exists.
    dir.write(u"hidden.txt", "x");
    ::SetFileAttributesW(dir.native(u"hidden.txt").c_str(),
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
    dir.makeFolder(u"hidden folder");
    ::SetFileAttributesW(dir.native(u"hidden folder").c_str(), FILE_ATTRIBUTE_HIDDEN);
    dir.write(u"held.txt", "x");
    // The object lives until the end of the test, so the file is still locked while the loop asks
    // about it. Were the handle closed earlier, the row for held.txt would prove nothing.
    const HeldFile held(dir.native(u"held.txt"));
    ASSERT_TRUE(held.isHeld());
    // Mixes forward slashes with the separators dir.at() gives and goes through a parent step, so
    // the path must be resolved and not compared as text.
    const std::u16string slashes = dir.at() + u"/folder/../file.txt";
    cases.insert(cases.end(), {
                                  {dir.at(u"hidden.txt"), true, false},
                                  {dir.at(u"hidden folder"), false, true},
                                  {dir.at(u"held.txt"), true, false},
                                  // Either separator, a final one, the long form, a root.
                                  {slashes, true, false},
                                  {dir.at(u"folder") + u"\\", false, true},
                                  {u"\\\\?\\" + dir.at(u"file.txt"), true, false},
                                  {u"C:\\", false, true},
                                  {u"C:\\Windows\\system32\\kernel32.dll", true, false},
                              });
#endif
    for (const Existence &c : cases) {
        SCOPED_TRACE(show(c.path));
        EXPECT_EQ(platform::fileExists(c.path), c.file);
        EXPECT_EQ(platform::isDirectoryPath(c.path), c.folder);
        // The one look of the pooled checks answers both alike.
        EXPECT_EQ(platform::presenceOf(c.path), c.file     ? platform::Presence::File
                                                : c.folder ? platform::Presence::Folder
                                                           : platform::Presence::Missing);
    }
}

// Unlike fileExists and isDirectoryPath, pathKind looks at the name without following it. A link
// is Other whether its target is a file, a folder or gone, so a caller can tell that the name is
// taken even when fileExists says no.
TEST_F(FileSystem, PathKindTellsWhatTheNameItselfIs)
{
    using platform::PathKind;
    dir.write(u"file.txt", "x");
    dir.makeFolder(u"folder");
    // The name in unicodeName is not created in this test, so it is Missing. A path with a NUL
    // inside is Other and not Missing, although file.txt, the part before the NUL, is a file.
    std::vector<std::pair<std::u16string, PathKind>> cases = {
        {dir.at(u"file.txt"), PathKind::File},
        {dir.at(unicodeName), PathKind::Missing},
        {dir.at(u"folder"), PathKind::Folder},
        {dir.at(u"missing"), PathKind::Missing},
        {dir.at(u"missing/inside"), PathKind::Missing},
        {dir.at(u"file.txt") + u"\0.bak"s, PathKind::Other},
    };
#ifndef _WIN32
    fs::create_symlink(dir.native(u"file.txt"), dir.native(u"link to file"));
    fs::create_symlink(dir.native(u"folder"), dir.native(u"link to folder"));
    fs::create_symlink(dir.native(u"gone"), dir.native(u"dangling"));
    ASSERT_EQ(::mkfifo(dir.native(u"fifo").c_str(), 0600), 0);
    // A name below a plain file cannot exist, so it is Missing, the same as one below a missing
    // folder.
    cases.insert(cases.end(), {{dir.at(u"link to file"), PathKind::Other},
                               {dir.at(u"link to folder"), PathKind::Other},
                               {dir.at(u"dangling"), PathKind::Other},
                               {dir.at(u"fifo"), PathKind::Other},
                               {dir.at(u"file.txt/inside"), PathKind::Missing}});
#endif
    for (const auto &[path, kind] : cases) {
        SCOPED_TRACE(show(path));
        EXPECT_EQ(platform::pathKind(path), kind);
    }
}

// One folder is filled with things that belong in the listing and things that do not, and both
// result lists are then compared whole. Whatever is wrongly added fails the test just as a missing
// entry does. The file in list/sub checks that the listing does not go down into subfolders.
TEST_F(FileSystem, ListsOnlyPlainVisibleFiles)
{
    dir.makeFolder(u"list/sub");
    dir.write(u"list/sub/inside.txt", "x");
    dir.write(u"list/a.txt", "x");
    dir.write(u"list/b c.mp4", "x");
    dir.write(u"list/" + unicodeName, "x");
    dir.write(u"list/read-only.png", "x");
    // Being read-only does not hide a file. Removing the write bits sets the read-only attribute
    // on Windows, so this row holds on both kinds of host.
    fs::permissions(dir.native(u"list/read-only.png"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // An unfinished copy is no file of the folder's own.
    dir.write(u"list/" + std::u16string(platform::partialFilePrefix) + u"1-2-3", "x");
    std::vector<std::u16string> expected = {u"a.txt", u"b c.mp4", unicodeName, u"read-only.png"};
    std::vector<std::u16string> expectedFolders = {u"sub"};
#ifdef _WIN32
    // Hidden or system takes a file out of the listing, also when joined with read-only. The
    // archive attribute and no attribute at all leave it in, which is why only the last two names
    // are added to the expected ones.
    const std::vector<std::pair<std::u16string, DWORD>> attributed = {
        {u"list/hidden.txt", FILE_ATTRIBUTE_HIDDEN},
        {u"list/system.txt", FILE_ATTRIBUTE_SYSTEM},
        {u"list/hidden read-only.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY},
        {u"list/archive.txt", FILE_ATTRIBUTE_ARCHIVE},
        {u"list/no full stop", FILE_ATTRIBUTE_NORMAL},
    };
    for (const auto &[relative, attributes] : attributed) {
        dir.write(relative, "x");
        ASSERT_TRUE(::SetFileAttributesW(dir.native(relative).c_str(), attributes));
    }
    dir.makeFolder(u"list/folder.ext");
    expected.insert(expected.end(), {u"archive.txt", u"no full stop"});
    expectedFolders.push_back(u"folder.ext");
#else
    // Here a leading dot hides a name. Links are sorted by what they point to, so one to a file
    // goes among the names and one to a folder among the subfolders, while a dangling link and a
    // pipe are in neither list.
    dir.write(u"list/.hidden", "x");
    dir.makeFolder(u"list/.hidden folder");
    fs::create_symlink(dir.native(u"list/a.txt"), dir.native(u"list/link to file"));
    fs::create_symlink(dir.native(u"list/sub"), dir.native(u"list/link to folder"));
    fs::create_symlink(dir.native(u"list/gone"), dir.native(u"list/dangling"));
    ASSERT_EQ(::mkfifo(dir.native(u"list/fifo").c_str(), 0600), 0);
    expected.push_back(u"link to file");
    expectedFolders.push_back(u"link to folder");
#endif
    const platform::FolderListing listing = platform::listPlainFiles(dir.at(u"list"));
    EXPECT_TRUE(listing.ok);
    // Both sides are sorted because the order of a listing is not part of what is checked.
    EXPECT_EQ(sorted(listing.names), sorted(expected));
    EXPECT_EQ(sorted(listing.subfolders), sorted(expectedFolders));
}

// An empty folder and a failed listing both give no names. Only ok and the error text tell them
// apart, so a caller that looks at names alone would take an unreadable folder for an empty one.
TEST_F(FileSystem, AFolderThatCannotBeListedIsNotAnEmptyOne)
{
    dir.makeFolder(u"empty");
    const platform::FolderListing empty = platform::listPlainFiles(dir.at(u"empty"));
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.names.empty());

    dir.write(u"a.txt", "x");
    std::vector<std::u16string> unlisted = {dir.at(u"missing"), dir.at(u"a.txt")};
#ifndef _WIN32
    // The locked folder has a file in it, so an empty successful listing would be a wrong answer
    // here and not a matter of taste.
    dir.makeFolder(u"locked");
    dir.write(u"locked/inside.txt", "x");
    fs::permissions(dir.native(u"locked"), fs::perms::none);
    if (permissionsAreEnforced())
        unlisted.push_back(dir.at(u"locked"));
#endif
    for (const std::u16string &folder : unlisted) {
        SCOPED_TRACE(show(folder));
        const platform::FolderListing listing = platform::listPlainFiles(folder);
        EXPECT_FALSE(listing.ok);
        EXPECT_TRUE(listing.names.empty());
        EXPECT_FALSE(listing.error.empty());
    }
}

TEST_F(FileSystem, CreatesEveryMissingFolder)
{
    dir.write(u"file.txt", "x");
    // The rows run in this order in one folder and build on each other: the second a/b/c finds
    // what the first one made. The flag therefore means that the folder is there afterwards, not
    // that this call created it.
    const std::vector<std::pair<std::u16string, bool>> cases = {
        {u"a/b/c", true},         {u"a/b/c", true}, // already there
        {u"a/b2", true},                            // beside an existing one
        {u"x/y/", true},                            // a trailing separator
        {u"a/./d/../e", true},    {u"\u4E2D/\u00EB", true},
        {u"file.txt", false},     // a file is in the way
        {u"file.txt/sub", false}, // a file is in the way of a parent
    };
    for (const auto &[relative, created] : cases) {
        const std::u16string path = dir.at(relative);
        SCOPED_TRACE(show(path));
        EXPECT_EQ(platform::createFolderPath(path), created);
        EXPECT_EQ(fs::is_directory(dir.native(relative)), created);
    }
    // The loop looked at a/./d/../e in the spelling it was asked for. This checks that the steps
    // were resolved and the folder really is a/e.
    EXPECT_TRUE(fs::is_directory(dir.native(u"a/e")));
}

TEST_F(FileSystem, CopiesContentsTimeAndReportsProgress)
{
    // Ten mebibytes and 123 bytes give several reports where the copy goes chunk by chunk, and an
    // incomplete chunk at the end.
    const std::string bytes = pattern(10 * 1024 * 1024 + 123);
    dir.write(u"source.bin", bytes);
    // Set back by 48 hours, so a copy that merely got the current time cannot pass. Starting from
    // the time the file system stored keeps the value within its resolution.
    const auto modified = fs::last_write_time(dir.native(u"source.bin")) - std::chrono::hours(48);
    fs::last_write_time(dir.native(u"source.bin"), modified);

    std::vector<std::uint64_t> reports;
    // The callback gets the number of bytes done so far and returns true to go on; the tests on
    // cancelling return false. It is called while copyFile runs, so the reports vector is complete
    // once the call returns.
    ASSERT_TRUE(
        platform::copyFile(dir.at(u"source.bin"), dir.at(unicodeName), [&](std::uint64_t done) {
            reports.push_back(done);
            return true;
        }));
    EXPECT_TRUE(dir.read(unicodeName) == bytes);
    EXPECT_EQ(fs::last_write_time(dir.native(unicodeName)), modified);
#ifdef _WIN32
    // CopyFileW copies in one call: one report, the whole file.
    EXPECT_EQ(reports, std::vector<std::uint64_t>{bytes.size()});
#else
    ASSERT_GE(reports.size(), 2u); // chunk by chunk, not only at the end
    // The reports are running totals, not chunk sizes: they do not go down, and the last one is
    // the full size.
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), bytes.size());
#endif
}

TEST_F(FileSystem, CopyReplacesAnExistingTarget)
{
    dir.write(u"source.txt", "short");
    // The old target is longer than the source, so writing over its start without cutting it would
    // leave old text behind. The empty source below is the extreme of the same case: the target
    // must end up with no bytes.
    dir.write(u"target.txt", "a much longer text that must not leave a tail behind");
    EXPECT_TRUE(platform::copyFile(dir.at(u"source.txt"), dir.at(u"target.txt")));
    EXPECT_EQ(dir.read(u"target.txt"), "short");

    dir.write(u"empty.txt", "");
    EXPECT_TRUE(platform::copyFile(dir.at(u"empty.txt"), dir.at(u"target.txt")));
    EXPECT_EQ(dir.read(u"target.txt"), "");
}

TEST_F(FileSystem, FailedCopyLeavesSourceAndTargetAlone)
{
    const std::string original = "the source's own bytes";
    dir.write(u"source.txt", original);
    dir.write(u"other.txt", "other");
    dir.makeFolder(u"folder");
    struct Case
    {
        std::u16string from;
        std::u16string to;
    };
    // Copying a file onto itself is the dangerous row, since opening the target for writing could
    // empty the source before it is read. The second row reaches the same file by another
    // spelling, so comparing the two paths as text is not enough.
    std::vector<Case> cases = {
        {dir.at(u"source.txt"), dir.at(u"source.txt")},           // onto itself
        {dir.at(u"source.txt"), dir.at(u"folder/../source.txt")}, // itself, spelled otherwise
        {dir.at(u"missing.txt"), dir.at(u"other.txt")},           // no source
        {dir.at(u"source.txt"), dir.at(u"no such folder/x.txt")}, // no target folder
        {dir.at(u"source.txt"), dir.at(u"folder")},               // a folder is in the way
        {dir.at(u"folder"), dir.at(u"other.txt")},                // a folder is no file
    };
#ifndef _WIN32
    // A link and a second hard link are two more ways to name the source, and the copy is refused
    // in both directions of the symbolic link. A link to some other file is a different case:
    // there the copy replaces the link.
    fs::create_symlink(dir.native(u"source.txt"), dir.native(u"link.txt"));
    fs::create_hard_link(dir.native(u"source.txt"), dir.native(u"hard.txt"));
    cases.insert(cases.end(), {
                                  {dir.at(u"source.txt"), dir.at(u"link.txt")},
                                  {dir.at(u"link.txt"), dir.at(u"source.txt")},
                                  {dir.at(u"source.txt"), dir.at(u"hard.txt")},
                              });
#endif
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.from) + " -> " + show(c.to));
        EXPECT_FALSE(platform::copyFile(c.from, c.to));
        // Both files are read again in each pass, so a failure is reported under the pair of paths
        // that caused it.
        EXPECT_EQ(dir.read(u"source.txt"), original);
        EXPECT_EQ(dir.read(u"other.txt"), "other");
    }
    // A missing target folder is not created on the way; the caller has to make it first.
    EXPECT_FALSE(fs::exists(dir.native(u"no such folder")));
    EXPECT_TRUE(fs::is_directory(dir.native(u"folder")));
}

// With ExistingTarget::Keep a name counts as taken whatever holds it: a file, a folder or a link.
// The copy then fails and changes nothing.
TEST_F(FileSystem, KeepingCopyNeverTouchesAnExistingName)
{
    dir.write(u"source.txt", "new");
    dir.write(u"taken.txt", "old");
    dir.makeFolder(u"folder");
    std::vector<std::u16string> taken = {u"taken.txt", u"folder"};
#ifndef _WIN32
    dir.write(u"elsewhere.txt", "elsewhere");
    fs::create_symlink(dir.native(u"elsewhere.txt"), dir.native(u"link.txt"));
    // The dangling link is the subtle row. A check that follows links would call the name free,
    // and writing through the link would create gone.txt.
    fs::create_symlink(dir.native(u"gone.txt"), dir.native(u"dangling.txt"));
    taken.insert(taken.end(), {u"link.txt", u"dangling.txt"});
#endif
    for (const std::u16string &name : taken) {
        SCOPED_TRACE(show(name));
        EXPECT_FALSE(platform::copyFile(dir.at(u"source.txt"), dir.at(name), {},
                                        platform::ExistingTarget::Keep));
    }
    EXPECT_EQ(dir.read(u"taken.txt"), "old");
    EXPECT_TRUE(fs::is_directory(dir.native(u"folder")));
#ifndef _WIN32
    EXPECT_EQ(dir.read(u"elsewhere.txt"), "elsewhere");
    EXPECT_FALSE(fs::exists(dir.native(u"gone.txt")));
#endif
    // The same source and mode succeed on a free name, which shows that the refusals above came
    // from the names and not from the mode.
    EXPECT_TRUE(platform::copyFile(dir.at(u"source.txt"), dir.at(u"free.txt"), {},
                                   platform::ExistingTarget::Keep));
    EXPECT_EQ(dir.read(u"free.txt"), "new");
}

#ifndef _WIN32
// Links here lead to files other than the source, so the default mode may replace them. What gets
// replaced is the link itself: afterwards the name is a regular file with the new bytes, the
// link's old target still has its own text, and the dangling link has not brought gone.txt into
// being.
TEST_F(FileSystem, ACopyReplacesALinkButNeverWritesThroughIt)
{
    dir.write(u"source.txt", "new");
    dir.write(u"elsewhere.txt", "elsewhere");
    fs::create_symlink(dir.native(u"elsewhere.txt"), dir.native(u"link.txt"));
    fs::create_symlink(dir.native(u"gone.txt"), dir.native(u"dangling.txt"));
    for (const std::u16string name : {u"link.txt", u"dangling.txt"}) {
        SCOPED_TRACE(show(name));
        EXPECT_TRUE(platform::copyFile(dir.at(u"source.txt"), dir.at(name)));
        EXPECT_FALSE(fs::is_symlink(dir.native(name)));
        EXPECT_EQ(dir.read(name), "new");
    }
    EXPECT_EQ(dir.read(u"elsewhere.txt"), "elsewhere");
    EXPECT_FALSE(fs::exists(dir.native(u"gone.txt")));
}

TEST_F(FileSystem, AFailedCopyRemovesOnlyWhatItCreated)
{
    dir.write(u"source.bin", pattern(9 * 1024 * 1024));
    dir.write(u"there before.bin", "there before");
    // Returning false from the first report on stops the copy after it has begun, which is the
    // moment when a half-written target could be left behind.
    const auto cancel = [](std::uint64_t) { return false; };
    // The old file must survive although replacing it was allowed: a cancelled copy has not earned
    // the name. The second copy, onto a free name, must leave that name free.
    EXPECT_FALSE(platform::copyFile(dir.at(u"source.bin"), dir.at(u"there before.bin"), cancel));
    EXPECT_EQ(dir.read(u"there before.bin"), "there before");
    EXPECT_FALSE(platform::copyFile(dir.at(u"source.bin"), dir.at(u"new.bin"), cancel,
                                    platform::ExistingTarget::Keep));
    EXPECT_FALSE(fs::exists(dir.native(u"new.bin")));
    // Nothing else is left beside them, no temporary file either.
    EXPECT_EQ(entriesOf(dir.native()),
              (std::vector<std::u16string>{u"source.bin", u"there before.bin"}));
}
#endif

TEST_F(FileSystem, CompareFilesLooksAtIdentitySizeAndEveryByte)
{
    using platform::Likeness;
    const std::string big = pattern(3 * 1024 * 1024 + 5);
    std::string bigButOne = big;
    // Flipping the lowest bit of the last byte keeps the size and all bytes before it, so only a
    // comparison that reads to the very end finds the difference. The file "shorter" is the
    // opposite case: equal as far as it goes, but one byte less.
    bigButOne.back() ^= 1;
    dir.write(u"a", big);
    dir.write(u"same", big);
    dir.write(u"last byte differs", bigButOne);
    dir.write(u"shorter", big.substr(0, big.size() - 1));
    dir.write(u"empty", "");
    dir.write(u"empty too", "");
    dir.makeFolder(u"folder");
    // One file under two spellings is SameFile, not merely SameContent. A missing file is
    // Different, and so is a folder compared with itself, because the answer is about files.
    std::vector<std::tuple<std::u16string, std::u16string, Likeness>> cases = {
        {u"a", u"same", Likeness::SameContent},
        {u"empty", u"empty too", Likeness::SameContent},
        {u"a", u"a", Likeness::SameFile},
        {u"a", u"folder/../a", Likeness::SameFile},
        {u"a", u"last byte differs", Likeness::Different},
        {u"a", u"shorter", Likeness::Different},
        {u"a", u"missing", Likeness::Different},
        {u"folder", u"folder", Likeness::Different},
    };
#ifndef _WIN32
    // The hard link is the file a itself, so SameFile. The symbolic link leads to the file named
    // same, which is a separate file with equal bytes, so the answer for it is SameContent.
    fs::create_hard_link(dir.native(u"a"), dir.native(u"hard"));
    fs::create_symlink(dir.native(u"same"), dir.native(u"link"));
    cases.insert(cases.end(),
                 {{u"a", u"hard", Likeness::SameFile}, {u"a", u"link", Likeness::SameContent}});
#endif
    for (const auto &[a, b, likeness] : cases) {
        SCOPED_TRACE(show(a) + " / " + show(b));
        EXPECT_EQ(platform::compareFiles(dir.at(a), dir.at(b)), likeness);
        // Each pair is asked both ways round, since the answer may not depend on which path comes
        // first.
        EXPECT_EQ(platform::compareFiles(dir.at(b), dir.at(a)), likeness);
    }
}

#ifdef _WIN32
// CopyFileW has finished before the one progress report is made, so returning false comes too
// late: copyFile still succeeds and the target is whole. Callers cannot count on cancelling a
// single file on Windows.
TEST_F(FileSystem, CancelAfterTheSystemsCopyKeepsTheFinishedTarget)
{
    const std::string bytes = pattern(9 * 1024 * 1024);
    dir.write(u"source.bin", bytes);
    EXPECT_TRUE(platform::copyFile(dir.at(u"source.bin"), dir.at(u"target.bin"),
                                   [](std::uint64_t) { return false; }));
    EXPECT_TRUE(dir.read(u"target.bin") == bytes);
}
#else
TEST_F(FileSystem, CancelledCopyLeavesNoTarget)
{
    dir.write(u"source.bin", pattern(9 * 1024 * 1024));
    EXPECT_FALSE(platform::copyFile(dir.at(u"source.bin"), dir.at(u"target.bin"),
                                    [](std::uint64_t) { return false; }));
    // The whole folder is listed, not just the target looked for, so a partial file left under
    // another name would fail the test too.
    EXPECT_EQ(entriesOf(dir.native()), std::vector<std::u16string>{u"source.bin"});
}

// While the bytes flow, the real name does not exist: only a partial file
// of the recognisable name, which takes the real name when complete.
TEST_F(FileSystem, ACopyTakesItsNameOnlyWhenComplete)
{
    const std::string bytes = pattern(9 * 1024 * 1024);
    dir.write(u"source.bin", bytes);
    dir.makeFolder(u"out");
    dir.write(u"out/replaced.bin", "old");
    const std::u16string prefix(platform::partialFilePrefix);
    // Both modes are run because they end differently: kept.bin starts out free, while
    // replaced.bin already holds "old" and must go on holding it until the new bytes are complete.
    for (const auto &target : {std::pair{u"kept.bin"s, platform::ExistingTarget::Keep},
                               std::pair{u"replaced.bin"s, platform::ExistingTarget::Replace}}) {
        // Plain names: a lambda cannot capture a structured binding in C++17.
        const std::u16string &name = target.first;
        const platform::ExistingTarget existing = target.second;
        SCOPED_TRACE(show(name));
        // Counts the calls of the callback. The checks inside it would pass unnoticed if it were
        // never called, so the count is tested after the copy.
        int looks = 0;
        ASSERT_TRUE(platform::copyFile(
            dir.at(u"source.bin"), dir.at(u"out/" + name),
            [&](std::uint64_t) {
                ++looks;
                // The folder is listed while the copy is under way; the checks that follow are
                // about this moment and not about the end result.
                const std::vector<std::u16string> entries = entriesOf(dir.native(u"out"));
                // On Linux a copy that must not replace is written without
                // any name until it is complete.
                const bool named = std::any_of(entries.begin(), entries.end(), [&](const auto &e) {
                    return e.compare(0, prefix.size(), prefix) == 0;
                });
#ifndef __linux__
                EXPECT_TRUE(named);
#else
                // On Linux a partial name is demanded only when replacing. A Keep copy may show
                // one or not, because it can be written without a name.
                EXPECT_TRUE(named || existing == platform::ExistingTarget::Keep);
#endif
                // The real name: not there yet, or still the file it replaces.
                if (existing == platform::ExistingTarget::Keep)
                    EXPECT_EQ(std::count(entries.begin(), entries.end(), name), 0);
                else
                    EXPECT_EQ(dir.read(u"out/" + name), "old");
                return true;
            },
            existing));
        EXPECT_GT(looks, 0);
        EXPECT_TRUE(dir.read(u"out/" + name) == bytes);
    }
    // Once both copies are done the two real names are all that is left, so the partial files were
    // renamed and not copied a second time.
    EXPECT_EQ(entriesOf(dir.native(u"out")),
              (std::vector<std::u16string>{u"kept.bin", u"replaced.bin"}));
}
#endif

// A staged copy is complete before it has its real name, takes that name
// only while it is free, and leaves nothing behind that it did not name.
TEST_F(FileSystem, AStagedCopyTakesOnlyAFreeNameAndLeavesNothingElse)
{
    const std::string bytes = pattern(5 * 1024 * 1024 + 17);
    dir.write(u"source.bin", bytes);
    const auto modified = fs::last_write_time(dir.native(u"source.bin")) - std::chrono::hours(48);
    fs::last_write_time(dir.native(u"source.bin"), modified);
    dir.makeFolder(u"out");
    dir.write(u"out/taken.bin", "old");
#ifdef _WIN32
    // The folder is handed over with its final separator, and the same string then serves as the
    // start of the full names given to name().
    const std::u16string folder = dir.at(u"out") + u'\\';
#else
    const std::u16string folder = dir.at(u"out") + u'/';
    // Cancelled (Windows copies in one call, with nothing left to cancel).
    EXPECT_FALSE(platform::StagedCopy::make(dir.at(u"source.bin"), folder, [](std::uint64_t) {
                     return false;
                 }).ready());
#endif

    // Three copies of one source are staged side by side in one folder, so their temporary forms
    // must not collide. Their ends differ: copy gets a free name, taken is refused, and unnamed is
    // dropped without asking for a name.
    platform::StagedCopy copy = platform::StagedCopy::make(dir.at(u"source.bin"), folder);
    ASSERT_TRUE(copy.ready());
    platform::StagedCopy taken = platform::StagedCopy::make(dir.at(u"source.bin"), folder);
    ASSERT_TRUE(taken.ready());
    platform::StagedCopy unnamed = platform::StagedCopy::make(dir.at(u"source.bin"), folder);
    ASSERT_TRUE(unnamed.ready());
    // A missing source and a folder as source give an object that is not ready. Failure shows in
    // ready(), so it has to be asked before name() is called.
    EXPECT_FALSE(platform::StagedCopy::make(dir.at(u"missing.bin"), folder).ready());
    EXPECT_FALSE(platform::StagedCopy::make(dir.at(u"out"), folder).ready());
    EXPECT_FALSE(fs::exists(dir.native(u"out/" + unicodeName)));

    // Naming uses the staged copy up: ready() is false afterwards, and the object has nothing left
    // to name or to clean away. The time of the source, set back by 48 hours above, must have come
    // along.
    EXPECT_EQ(copy.name(folder + unicodeName), platform::NoReplaceRename::Renamed);
    EXPECT_FALSE(copy.ready());
    EXPECT_TRUE(dir.read(u"out/" + unicodeName) == bytes);
    EXPECT_EQ(fs::last_write_time(dir.native(u"out/" + unicodeName)), modified);
    EXPECT_EQ(taken.name(folder + u"taken.bin"), platform::NoReplaceRename::NameTaken);
    EXPECT_EQ(dir.read(u"out/taken.bin"), "old");
#ifndef _WIN32
    // A link to nothing still holds its name, so the staged copy is refused and gone.bin is not
    // created behind it. The link is removed again because the listing at the end counts all
    // entries.
    fs::create_symlink(dir.native(u"gone.bin"), dir.native(u"out/dangling.bin"));
    platform::StagedCopy throughLink = platform::StagedCopy::make(dir.at(u"source.bin"), folder);
    EXPECT_EQ(throughLink.name(folder + u"dangling.bin"), platform::NoReplaceRename::NameTaken);
    EXPECT_FALSE(fs::exists(dir.native(u"gone.bin")));
    fs::remove(dir.native(u"out/dangling.bin"));
#endif
    // Assigning an empty object drops the staged bytes at once, without waiting for the end of the
    // scope. The refused copy, taken, is still alive when the folder is listed, so its leftovers
    // must not show there either.
    unnamed = platform::StagedCopy();
    EXPECT_EQ(entriesOf(dir.native(u"out")), sorted({unicodeName, u"taken.bin"}));
}

TEST_F(FileSystem, RemovesOnlyTheLeftoversOfKilledCopiesInThatFolder)
{
    // The names are built from the same constant the code under test uses, so the test keeps
    // fitting if the prefix changes.
    const std::u16string prefix(platform::partialFilePrefix);
    dir.makeFolder(u"out/sub");
    dir.write(u"out/" + prefix + u"11-0-5", "cut off");
    dir.write(u"out/" + prefix + u"11-1-6", "");
    dir.write(u"out/sub/" + prefix + u"11-2-7", "another folder's");
    // A folder is kept even when its name begins with the prefix; the clean-up is for files alone.
    dir.makeFolder(u"out/" + prefix + u"folder");
    dir.write(u"out/clip.mp4", "a medium");
    dir.write(u"out/tessary-partial-1", "not the prefix");
    dir.write(u"outside.txt", "outside");
    std::vector<std::u16string> kept = {u"clip.mp4", prefix + u"folder", u"sub",
                                        u"tessary-partial-1"};
#ifndef _WIN32
    // A link is never followed nor taken for a leftover.
    fs::create_symlink(dir.native(u"outside.txt"), dir.native(u"out/" + prefix + u"link"));
    kept.push_back(prefix + u"link");
#endif
    // The result is the number of files removed. Of the three partial files two lie directly in
    // out, one of them empty; the third is in out/sub, which the clean-up does not enter.
    EXPECT_EQ(platform::removePartialCopies(dir.at(u"out")), 2);
    EXPECT_EQ(entriesOf(dir.native(u"out")), sorted(kept));
    EXPECT_EQ(entriesOf(dir.native(u"out/sub")), std::vector<std::u16string>{prefix + u"11-2-7"});
    EXPECT_EQ(dir.read(u"outside.txt"), "outside");
    // A missing folder has nothing to remove, so the answer is 0 and not an error.
    EXPECT_EQ(platform::removePartialCopies(dir.at(u"missing")), 0);
}

#ifndef _WIN32
// A copy that still runs holds its partial file: the next attempt's clean-up
// leaves it alone, and the copy still takes its name.
TEST_F(FileSystem, AWriterThatStillRunsKeepsItsPartialFile)
{
    const std::string bytes = pattern(9 * 1024 * 1024);
    dir.write(u"source.bin", bytes);
    // Starts at -1 to mean that the clean-up has not run yet. It runs at the first report only,
    // and the 0 expected afterwards shows both that it ran and that it removed nothing; a start
    // value of 0 could not tell these apart.
    int removedMeanwhile = -1;
    ASSERT_TRUE(
        platform::copyFile(dir.at(u"source.bin"), dir.at(u"target.bin"), [&](std::uint64_t) {
            if (removedMeanwhile < 0)
                removedMeanwhile = platform::removePartialCopies(dir.at());
            return true;
        }));
    EXPECT_EQ(removedMeanwhile, 0);
    EXPECT_TRUE(dir.read(u"target.bin") == bytes);
}
#endif

#ifndef _WIN32
TEST_F(FileSystem, CopyKeepsPermissionBits)
{
    // The mode 0400 is the hard one: the target ends up without write permission, so its bytes
    // must be written before that mode matters or through a file that is already open.
    for (const mode_t mode : {0640, 0755, 0400}) {
        SCOPED_TRACE(mode);
        dir.write(u"source", "x");
        ASSERT_EQ(::chmod(dir.native(u"source").c_str(), mode), 0);
        ASSERT_TRUE(platform::copyFile(dir.at(u"source"), dir.at(u"target")));
        struct stat info;
        ASSERT_EQ(::stat(dir.native(u"target").c_str(), &info), 0);
        // The mask drops the file type that st_mode also carries and leaves the nine permission
        // bits.
        EXPECT_EQ(info.st_mode & 0777, mode);
        // Both files go before the next pass. An ordinary user could not write to a source left at
        // 0400, and a target left over could lend its old mode to the next copy.
        fs::remove(dir.native(u"source"));
        fs::remove(dir.native(u"target"));
    }
}
#endif

// Nothing that exists is replaced, whatever holds the name; a taken name
// gives way to the next numbered one.
TEST_F(FileSystem, ANewFileNeverReplacesAndTakesTheNextFreeName)
{
    dir.makeFolder(u"out");
    // Gives the name to try for a number, counted from 1: 1 is out/scenes.json without a number, 2
    // is out/scenes (2).json. writeNewFile asks for the next one when a name is taken.
    const auto nameFor = [&](int number) {
        return dir.at(
            u"out/scenes" +
            (number == 1 ? u""s : u" (" + platform::decodeUtf8(std::to_string(number)) + u")") +
            u".json");
    };
    dir.makeFolder(u"out/scenes (3).json"); // a folder holds the third name
    std::vector<std::u16string> expected = {u"scenes (3).json"};
#ifndef _WIN32
    // A dangling link takes the fourth name, so on these hosts the third write goes past 3 and 4
    // and lands on 5; on Windows only the folder is in the way and it lands on 4.
    fs::create_symlink(dir.native(u"gone"), dir.native(u"out/scenes (4).json"));
    expected.push_back(u"scenes (4).json");
#endif
    struct Write
    {
        std::string bytes;
        std::u16string name;
    };
    // The order matters, as each write finds the names of the earlier ones taken: the first gets
    // the plain name, the second must move on to (2), and the third has to pass everything up to
    // the first gap.
    const std::vector<Write> writes = {
        {"{\"first\": true}", u"scenes.json"},
        {"{\"second\": true}", u"scenes (2).json"},
#ifdef _WIN32
        {"{}", u"scenes (4).json"},
#else
        {"{}", u"scenes (5).json"},
#endif
    };
    for (const Write &write : writes) {
        SCOPED_TRACE(show(write.name));
        const platform::NewFile file = platform::writeNewFile(nameFor, write.bytes);
        ASSERT_TRUE(file.written) << show(file.error);
        EXPECT_EQ(file.path, dir.at(u"out/" + write.name));
        expected.push_back(write.name);
    }
    // Read back after all writes are done, not inside the loop, so a later write that changed an
    // earlier file is noticed.
    for (const Write &write : writes)
        EXPECT_EQ(dir.read(u"out/" + write.name), write.bytes);
    EXPECT_EQ(entriesOf(dir.native(u"out")), sorted(expected));

    // The single-name form fails on a taken name and leaves it alone.
    std::u16string error;
    EXPECT_FALSE(platform::writeFileAtomically(dir.at(u"out/scenes.json"), "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.read(u"out/scenes.json"), "{\"first\": true}");
    EXPECT_TRUE(platform::writeFileAtomically(dir.at(u"out/" + unicodeName), "x"));
    EXPECT_EQ(dir.read(u"out/" + unicodeName), "x");
    // One more entry than before, the file just written. The refused write to scenes.json has
    // therefore left no temporary file behind.
    EXPECT_EQ(entriesOf(dir.native(u"out")).size(), expected.size() + 1);
}

TEST_F(FileSystem, FailedAtomicWriteSaysWhyAndLeavesNothing)
{
    dir.makeFolder(u"out/folder");
    // Two causes of failure: the parent folder is missing, and a folder already holds the name.
    // Both must give a reason, the missing parent must not be created, and no temporary file may
    // stay beside the folder.
    for (const std::u16string relative : {u"missing/scenes.json", u"out/folder"}) {
        SCOPED_TRACE(show(relative));
        std::u16string error;
        EXPECT_FALSE(platform::writeFileAtomically(dir.at(relative), "{}", &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(fs::exists(dir.native(u"missing")));
    EXPECT_TRUE(fs::is_directory(dir.native(u"out/folder")));
    EXPECT_EQ(entriesOf(dir.native(u"out")), std::vector<std::u16string>{u"folder"});
}

TEST_F(FileSystem, RenameWithoutReplacingTakesOnlyAFreeName)
{
    dir.write(u"taken.txt", "someone's");
    dir.makeFolder(u"folder");
    std::vector<std::u16string> taken = {u"taken.txt", u"folder"};
#ifndef _WIN32
    fs::create_symlink(dir.native(u"gone"), dir.native(u"dangling"));
    taken.push_back(u"dangling");
#endif
    for (const std::u16string &name : taken) {
        SCOPED_TRACE(show(name));
        // Written anew for each taken name, so every pass starts with a source of known content. A
        // refused rename must leave it where it is.
        dir.write(u"from.txt", "mine");
        EXPECT_EQ(platform::renameNoReplace(dir.at(u"from.txt"), dir.at(name)),
                  platform::NoReplaceRename::NameTaken);
        EXPECT_EQ(dir.read(u"from.txt"), "mine");
    }
    EXPECT_EQ(dir.read(u"taken.txt"), "someone's");
    EXPECT_TRUE(fs::is_directory(dir.native(u"folder")));
    // The source is still there from the last refused pass, and that is the file that now gets the
    // free name.
    EXPECT_EQ(platform::renameNoReplace(dir.at(u"from.txt"), dir.at(u"free.txt")),
              platform::NoReplaceRename::Renamed);
    EXPECT_EQ(dir.read(u"free.txt"), "mine");
    EXPECT_FALSE(fs::exists(dir.native(u"from.txt")));
    std::u16string error;
    // The source has just been renamed away, so this fails for lack of a source. The result has to
    // be Failed with a reason and not NameTaken, since again.txt is free and trying another name
    // would not help.
    EXPECT_EQ(platform::renameNoReplace(dir.at(u"from.txt"), dir.at(u"again.txt"), &error),
              platform::NoReplaceRename::Failed);
    EXPECT_FALSE(error.empty());
}

#ifndef _WIN32
// Each way a file system may offer, on its own: a file system that refuses
// the system call, or hard links too, gets the same rule.
TEST_F(FileSystem, EveryWayOfRenamingWithoutReplacingKeepsTheRule)
{
    using platform::detail::RenameWay;
    // The way is passed in instead of being chosen by what the file system supports, so the
    // fallbacks are tested even where the system call works.
    for (const RenameWay way :
         {RenameWay::SystemCall, RenameWay::HardLink, RenameWay::Placeholder}) {
        SCOPED_TRACE(static_cast<int>(way));
        dir.write(u"from.txt", "mine");
        dir.write(u"taken.txt", "someone's");
        const auto rename = [&](const char16_t *to) {
            return platform::detail::renameNoReplaceBy(way, dir.native(u"from.txt").string(),
                                                       dir.native(to).string(), nullptr);
        };
        EXPECT_EQ(rename(u"taken.txt"), platform::NoReplaceRename::NameTaken);
        EXPECT_EQ(dir.read(u"taken.txt"), "someone's");
        EXPECT_EQ(rename(u"free.txt"), platform::NoReplaceRename::Renamed);
        EXPECT_EQ(dir.read(u"free.txt"), "mine");
        // After a rename exactly two names are left. The old name must be gone, which a hard link
        // alone would not achieve, and no placeholder or other helper file may remain.
        EXPECT_EQ(entriesOf(dir.native()),
                  (std::vector<std::u16string>{u"free.txt", u"taken.txt"}));
        // Frees the name for the next way; otherwise its second rename would find free.txt taken
        // by the previous pass.
        fs::remove(dir.native(u"free.txt"));
    }
}
#endif

TEST_F(FileSystem, TellsWhetherANewFileCanBeCreatedInAFolder)
{
    dir.makeFolder(u"open");
    dir.write(u"file.txt", "x");
    EXPECT_TRUE(platform::canCreateFileAt(dir.at(u"open/new.json")));
    // Asking must leave no trace: the folder is still empty after a yes, whatever the check did to
    // find out.
    EXPECT_TRUE(entriesOf(dir.native(u"open")).empty());
    // The parent is missing, is a file, or lies below a file. None of these can take a new file,
    // and each refusal comes with a reason.
    std::vector<std::u16string> refused = {u"missing/new.json", u"file.txt/new.json",
                                           u"file.txt/inside/new.json"};
#ifndef _WIN32
    dir.makeFolder(u"read-only");
    // Read and search without write: the folder can be entered and listed, but nothing can be
    // created in it. Root is not held back by this, hence the condition below.
    fs::permissions(dir.native(u"read-only"), fs::perms::owner_read | fs::perms::owner_exec);
    if (permissionsAreEnforced())
        refused.push_back(u"read-only/new.json");
#endif
    for (const std::u16string &path : refused) {
        SCOPED_TRACE(show(path));
        std::u16string error;
        EXPECT_FALSE(platform::canCreateFileAt(dir.at(path), &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(FileSystem, SameFileComparesIdentityNotSpelling)
{
    dir.write(u"a.txt", "same");
    dir.write(u"b.txt", "same");
    dir.makeFolder(u"folder");
    struct Case
    {
        std::u16string a;
        std::u16string b;
        bool same;
    };
    // Two files with equal bytes are not the same file, and a folder is the same as itself. Two
    // missing paths are not the same even when spelled alike, because there is no file whose
    // identity could be compared.
    std::vector<Case> cases = {
        {dir.at(u"a.txt"), dir.at(u"a.txt"), true},
        {dir.at(u"a.txt"), dir.at(u"folder/../a.txt"), true},
        {dir.at(u"folder"), dir.at(u"folder"), true},
        {dir.at(u"a.txt"), dir.at(u"b.txt"), false}, // equal bytes, other file
        {dir.at(u"a.txt"), dir.at(u"folder"), false},
        {dir.at(u"missing"), dir.at(u"missing"), false},
    };
#ifndef _WIN32
    // Links are followed for this question, so a symbolic link is the same file as its target; for
    // a hard link there is just one file with two names.
    fs::create_symlink(dir.native(u"a.txt"), dir.native(u"link.txt"));
    fs::create_hard_link(dir.native(u"a.txt"), dir.native(u"hard.txt"));
    cases.insert(cases.end(), {
                                  {dir.at(u"a.txt"), dir.at(u"link.txt"), true},
                                  {dir.at(u"hard.txt"), dir.at(u"a.txt"), true},
                              });
#endif
    for (const Case &c : cases) {
        SCOPED_TRACE(show(c.a) + " / " + show(c.b));
        EXPECT_EQ(platform::sameFile(c.a, c.b), c.same);
    }
}

} // namespace

// A claimed folder is told from a leftover by whoever tries to claim it
// next; the claim ends with its object, and a name that is no folder (a
// file, a link, nothing) is never claimed.
TEST_F(FileSystem, AFolderIsClaimedOnceAtATimeAndNeverThroughALink)
{
    fs::create_directories(dir.native(u"work/inside"));
    dir.write(u"file.txt", "x");
    {
        // The claim is taken by the object itself, and a second attempt fails even within the same
        // process, so one program cannot claim a folder twice by mistake.
        platform::FolderClaim first = platform::FolderClaim::tryClaim(dir.at(u"work"));
        ASSERT_TRUE(first.held());
        EXPECT_FALSE(platform::FolderClaim::tryClaim(dir.at(u"work")).held());
        // Moving hands the claim over without giving it up in between: the folder is still refused
        // to others afterwards. When the inner scope ends, both objects are destroyed and the
        // folder is free again.
        const platform::FolderClaim moved(std::move(first));
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(platform::FolderClaim::tryClaim(dir.at(u"work")).held());
    }
    // The claim made here is a temporary that ends with the statement, so work is unclaimed again
    // when the link is tried below. That attempt is thus refused because of the link and not
    // because of an existing claim.
    EXPECT_TRUE(platform::FolderClaim::tryClaim(dir.at(u"work")).held());
    EXPECT_FALSE(platform::FolderClaim::tryClaim(dir.at(u"file.txt")).held());
    EXPECT_FALSE(platform::FolderClaim::tryClaim(dir.at(u"missing")).held());
#ifndef _WIN32
    fs::create_directory_symlink(dir.native(u"work"), dir.native(u"link"));
    EXPECT_FALSE(platform::FolderClaim::tryClaim(dir.at(u"link")).held());
#endif
}

// The holder of a claim gives the folder its final name while holding it,
// never over a file or a folder, and the claim goes with the folder.
TEST_F(FileSystem, AClaimedFolderTakesAFreeNameOnlyAndStaysClaimed)
{
    fs::create_directories(dir.native(u"work/inside"));
    fs::create_directories(dir.native(u"taken-folder"));
    dir.write(u"taken-file", "x");
    const platform::FolderClaim claim = platform::FolderClaim::tryClaim(dir.at(u"work"));
    ASSERT_TRUE(claim.held());
    // Neither taken name may be changed, not even an empty folder, which a plain POSIX rename
    // would silently replace with the one being moved.
    for (const char16_t *taken : {u"taken-folder", u"taken-file"}) {
        EXPECT_EQ(claim.renameFolder(dir.at(u"work"), dir.at(taken)),
                  platform::NoReplaceRename::NameTaken);
    }
    EXPECT_TRUE(fs::is_directory(dir.native(u"taken-folder")));
    EXPECT_EQ(dir.read(u"taken-file"), "x");

    // The refused attempts have not used up the claim: the same object can go on to try another
    // name. The contents of the folder move along with it.
    ASSERT_EQ(claim.renameFolder(dir.at(u"work"), dir.at(u"final")),
              platform::NoReplaceRename::Renamed);
    EXPECT_TRUE(fs::is_directory(dir.native(u"final/inside")));
    EXPECT_FALSE(fs::exists(dir.native(u"work")));
    // The claim was taken under the name work and now keeps others off final, so it belongs to the
    // folder and not to the path. There is no moment between renaming and use in which another
    // claim could succeed.
    EXPECT_FALSE(platform::FolderClaim::tryClaim(dir.at(u"final")).held());
}
