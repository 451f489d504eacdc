// File and folder services, each against a fresh temporary folder.
#include "platform/FileSystem.h"

#include "TempDir.h"
#include "platform/CodePage.h"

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

const std::u16string unicodeName = u"Zo\u00EB \u4E2D \U0001F600.txt";

std::string pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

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

std::string show(const std::u16string &path)
{
    return platform::encodeUtf8(path);
}

#ifdef _WIN32
// Holds a file open without sharing it, as another program may.
class HeldFile
{
public:
    explicit HeldFile(const fs::path &path)
        : handle_(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~HeldFile()
    {
        if (isHeld())
            ::CloseHandle(handle_);
    }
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

class FileSystem : public ::testing::Test
{
protected:
    TempDir dir;
};

TEST_F(FileSystem, ReadWholeFileReturnsEveryByte)
{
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
        EXPECT_TRUE(result.bytes == bytes);
    }
}

TEST_F(FileSystem, ReadWholeFileGivesTheSystemsReason)
{
    dir.makeFolder(u"folder");
    std::vector<std::u16string> paths = {dir.at(u"missing.txt"), dir.at(u"folder"),
                                         dir.at(u"folder") + u"\0x"s};
#ifndef _WIN32
    dir.write(u"unreadable.txt", "secret");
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
        EXPECT_TRUE(result.bytes.empty());
        EXPECT_FALSE(result.error.empty());
    }
}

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
    const HeldFile held(dir.native(u"held.txt"));
    ASSERT_TRUE(held.isHeld());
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
    }
}

TEST_F(FileSystem, PathKindTellsWhatTheNameItselfIs)
{
    using platform::PathKind;
    dir.write(u"file.txt", "x");
    dir.makeFolder(u"folder");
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

TEST_F(FileSystem, ListsOnlyPlainVisibleFiles)
{
    dir.makeFolder(u"list/sub");
    dir.write(u"list/sub/inside.txt", "x");
    dir.write(u"list/a.txt", "x");
    dir.write(u"list/b c.mp4", "x");
    dir.write(u"list/" + unicodeName, "x");
    dir.write(u"list/read-only.png", "x");
    fs::permissions(dir.native(u"list/read-only.png"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::vector<std::u16string> expected = {u"a.txt", u"b c.mp4", unicodeName, u"read-only.png"};
#ifdef _WIN32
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
#else
    dir.write(u"list/.hidden", "x");
    dir.makeFolder(u"list/.hidden folder");
    fs::create_symlink(dir.native(u"list/a.txt"), dir.native(u"list/link to file"));
    fs::create_symlink(dir.native(u"list/sub"), dir.native(u"list/link to folder"));
    fs::create_symlink(dir.native(u"list/gone"), dir.native(u"list/dangling"));
    ASSERT_EQ(::mkfifo(dir.native(u"list/fifo").c_str(), 0600), 0);
    expected.push_back(u"link to file");
#endif
    const platform::FolderListing listing = platform::listPlainFiles(dir.at(u"list"));
    EXPECT_TRUE(listing.ok);
    EXPECT_EQ(sorted(listing.names), sorted(expected));
}

TEST_F(FileSystem, AFolderThatCannotBeListedIsNotAnEmptyOne)
{
    dir.makeFolder(u"empty");
    const platform::FolderListing empty = platform::listPlainFiles(dir.at(u"empty"));
    EXPECT_TRUE(empty.ok);
    EXPECT_TRUE(empty.names.empty());

    dir.write(u"a.txt", "x");
    std::vector<std::u16string> unlisted = {dir.at(u"missing"), dir.at(u"a.txt")};
#ifndef _WIN32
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
    EXPECT_TRUE(fs::is_directory(dir.native(u"a/e")));
}

TEST_F(FileSystem, CopiesContentsTimeAndReportsProgress)
{
    const std::string bytes = pattern(10 * 1024 * 1024 + 123);
    dir.write(u"source.bin", bytes);
    const auto modified = fs::last_write_time(dir.native(u"source.bin")) - std::chrono::hours(48);
    fs::last_write_time(dir.native(u"source.bin"), modified);

    std::vector<std::uint64_t> reports;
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
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), bytes.size());
#endif
}

TEST_F(FileSystem, CopyReplacesAnExistingTarget)
{
    dir.write(u"source.txt", "short");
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
    std::vector<Case> cases = {
        {dir.at(u"source.txt"), dir.at(u"source.txt")},           // onto itself
        {dir.at(u"source.txt"), dir.at(u"folder/../source.txt")}, // itself, spelled otherwise
        {dir.at(u"missing.txt"), dir.at(u"other.txt")},           // no source
        {dir.at(u"source.txt"), dir.at(u"no such folder/x.txt")}, // no target folder
        {dir.at(u"source.txt"), dir.at(u"folder")},               // a folder is in the way
        {dir.at(u"folder"), dir.at(u"other.txt")},                // a folder is no file
    };
#ifndef _WIN32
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
        EXPECT_EQ(dir.read(u"source.txt"), original);
        EXPECT_EQ(dir.read(u"other.txt"), "other");
    }
    EXPECT_FALSE(fs::exists(dir.native(u"no such folder")));
    EXPECT_TRUE(fs::is_directory(dir.native(u"folder")));
}

TEST_F(FileSystem, KeepingCopyNeverTouchesAnExistingName)
{
    dir.write(u"source.txt", "new");
    dir.write(u"taken.txt", "old");
    dir.makeFolder(u"folder");
    std::vector<std::u16string> taken = {u"taken.txt", u"folder"};
#ifndef _WIN32
    dir.write(u"elsewhere.txt", "elsewhere");
    fs::create_symlink(dir.native(u"elsewhere.txt"), dir.native(u"link.txt"));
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
    EXPECT_TRUE(platform::copyFile(dir.at(u"source.txt"), dir.at(u"free.txt"), {},
                                   platform::ExistingTarget::Keep));
    EXPECT_EQ(dir.read(u"free.txt"), "new");
}

#ifndef _WIN32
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
    const auto cancel = [](std::uint64_t) { return false; };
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
    bigButOne.back() ^= 1;
    dir.write(u"a", big);
    dir.write(u"same", big);
    dir.write(u"last byte differs", bigButOne);
    dir.write(u"shorter", big.substr(0, big.size() - 1));
    dir.write(u"empty", "");
    dir.write(u"empty too", "");
    dir.makeFolder(u"folder");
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
    fs::create_hard_link(dir.native(u"a"), dir.native(u"hard"));
    fs::create_symlink(dir.native(u"same"), dir.native(u"link"));
    cases.insert(cases.end(),
                 {{u"a", u"hard", Likeness::SameFile}, {u"a", u"link", Likeness::SameContent}});
#endif
    for (const auto &[a, b, likeness] : cases) {
        SCOPED_TRACE(show(a) + " / " + show(b));
        EXPECT_EQ(platform::compareFiles(dir.at(a), dir.at(b)), likeness);
        EXPECT_EQ(platform::compareFiles(dir.at(b), dir.at(a)), likeness);
    }
}

#ifdef _WIN32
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
    EXPECT_FALSE(fs::exists(dir.native(u"target.bin")));
}
#endif

#ifndef _WIN32
TEST_F(FileSystem, CopyKeepsPermissionBits)
{
    for (const mode_t mode : {0640, 0755, 0400}) {
        SCOPED_TRACE(mode);
        dir.write(u"source", "x");
        ASSERT_EQ(::chmod(dir.native(u"source").c_str(), mode), 0);
        ASSERT_TRUE(platform::copyFile(dir.at(u"source"), dir.at(u"target")));
        struct stat info;
        ASSERT_EQ(::stat(dir.native(u"target").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, mode);
        fs::remove(dir.native(u"source"));
        fs::remove(dir.native(u"target"));
    }
}
#endif

TEST_F(FileSystem, AtomicWriteCreatesOrReplacesAndLeavesNothingElse)
{
    dir.makeFolder(u"out");
    const std::vector<std::pair<std::u16string, std::string>> writes = {
        {u"out/scenes.json", "{\"first\": true, \"padding\": \"long enough\"}"},
        {u"out/scenes.json", "{}"}, // shorter: no tail of the old file
        {u"out/scenes.json", ""},
    };
    for (const auto &[relative, bytes] : writes) {
        std::u16string error = u"untouched";
        EXPECT_TRUE(platform::writeFileAtomically(dir.at(relative), bytes, &error));
        EXPECT_EQ(dir.read(relative), bytes);
        EXPECT_EQ(entriesOf(dir.native(u"out")), std::vector<std::u16string>{u"scenes.json"});
    }
    EXPECT_TRUE(platform::writeFileAtomically(dir.at(u"out/" + unicodeName), "x"));
    EXPECT_EQ(dir.read(u"out/" + unicodeName), "x");
    EXPECT_EQ(entriesOf(dir.native(u"out")).size(), 2u);
}

TEST_F(FileSystem, FailedAtomicWriteSaysWhyAndLeavesNothing)
{
    dir.makeFolder(u"out/folder");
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

#ifndef _WIN32
TEST_F(FileSystem, AtomicWriteKeepsTheReplacedFilesPermissions)
{
    dir.write(u"scenes.json", "old");
    ASSERT_EQ(::chmod(dir.native(u"scenes.json").c_str(), 0640), 0);
    ASSERT_TRUE(platform::writeFileAtomically(dir.at(u"scenes.json"), "new"));
    struct stat info;
    ASSERT_EQ(::stat(dir.native(u"scenes.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}
#endif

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
    std::vector<Case> cases = {
        {dir.at(u"a.txt"), dir.at(u"a.txt"), true},
        {dir.at(u"a.txt"), dir.at(u"folder/../a.txt"), true},
        {dir.at(u"folder"), dir.at(u"folder"), true},
        {dir.at(u"a.txt"), dir.at(u"b.txt"), false}, // equal bytes, other file
        {dir.at(u"a.txt"), dir.at(u"folder"), false},
        {dir.at(u"missing"), dir.at(u"missing"), false},
    };
#ifndef _WIN32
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
