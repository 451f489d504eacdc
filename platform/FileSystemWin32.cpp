// File and folder services on Windows.
#include "platform/FileSystem.h"
#include "platform/WideString.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <utility>
#include <vector>

namespace platform {

using detail::systemErrorText;
using detail::toWidePath;

namespace {

// Other programs may read, write, rename or delete the file while it is open here, so these opens
// do not get in their way. Partial files and folder claims deliberately pass narrower sharing
// instead.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Upper limit for one ReadFile or WriteFile call, 16 MiB. Those calls take a 32-bit length, so a
// size_t count has to be cut down before it is cast to DWORD.
constexpr DWORD ioPiece = 1u << 24;

// Sole owner of a kernel handle closed with CloseHandle. INVALID_HANDLE_VALUE, which CreateFileW
// returns on failure, stands for "owns nothing". Search handles from FindFirstFileW do not belong
// here, because they need FindClose.
class Handle
{
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

    // Gives the handle up to a new owner.
    HANDLE release()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle;
    }

    // The member is emptied before the system call, so a second close, or the destructor after an
    // explicit close, does nothing and reports true. Callers that must know whether closing
    // succeeded call this themselves, since the destructor drops the result.
    bool close()
    {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle == INVALID_HANDLE_VALUE || ::CloseHandle(handle) != FALSE;
    }

private:
    HANDLE handle_;
};

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// How much of path is its root: a drive ("C:\"), a share ("\\server\share\"),
// or either behind the "\\?\" prefix.
std::size_t rootLength(const std::wstring &path)
{
    // Index of the first character after the root. For "C:\a" it goes 0, 2, 3; for "\\?\C:\a" it
    // goes 4, 6, 7; for the relative "dir\a" it stays 0.
    std::size_t i = 0;
    bool unc = false;
    // This longer prefix must be tested before the plain "\\?\" one, which it also matches;
    // otherwise "UNC" would be taken for an ordinary folder.
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0) {
        i = 8;
        unc = true;
    } else if (path.compare(0, 4, L"\\\\?\\") == 0 || path.compare(0, 4, L"\\\\.\\") == 0) {
        i = 4;
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        i = 2;
        unc = true;
    }
    if (unc) {
        // Two parts are skipped, server and share, each with one separator after it.
        // "\\?\UNC\server\share\dir" moves from 8 to 15 to 21, which leaves "dir". A path that
        // ends early gives its full length.
        for (int part = 0; part < 2; ++part) {
            while (i < path.size() && !isSeparator(path[i]))
                ++i;
            if (i < path.size())
                ++i;
        }
        return i;
    }
    if (i + 1 < path.size() && path[i + 1] == L':')
        i += 2;
    if (i < path.size() && isSeparator(path[i]))
        ++i;
    return i;
}

bool isDirectoryWide(const std::wstring &path)
{
    // Any failure to read the attributes counts as "not a folder", so callers cannot tell a
    // missing path from an unreadable one.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Opens path (following links) the way the existence tests do.
bool openedIsDirectory(const std::wstring &path, DWORD access, bool &isDirectory)
{
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. The access asked for is
    // part of the test: a path that refuses it is reported as not opened, apart from the sharing
    // violation handled below.
    Handle handle(::CreateFileW(path.c_str(), access, shareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) {
        if (::GetLastError() != ERROR_SHARING_VIOLATION)
            return false;
        // Held by another program: it exists all the same.
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return false;
        isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return true;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle.get(), &info))
        return false;
    // The output is set only on the paths that return true, so callers must look at the return
    // value first or initialise the flag.
    isDirectory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return true;
}

// Fetches the volume serial number and file index that sameFile() compares. Access 0 asks for no
// read or write rights, so files whose content is unreadable can still be identified; links are
// followed to their target.
bool fileIdentity(const std::u16string &path, BY_HANDLE_FILE_INFORMATION &info)
{
    std::wstring wide;
    if (!toWidePath(path, wide))
        return false;
    Handle handle(::CreateFileW(wide.c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle && ::GetFileInformationByHandle(handle.get(), &info) != FALSE;
}

// Sets the process's error mode for its lifetime and puts the previous one
// back afterwards, whatever happens in between.
class ScopedErrorMode
{
public:
    explicit ScopedErrorMode(UINT mode) : previous_(::SetErrorMode(mode)) {}
    ~ScopedErrorMode() { ::SetErrorMode(previous_); }
    ScopedErrorMode(const ScopedErrorMode &) = delete;
    ScopedErrorMode &operator=(const ScopedErrorMode &) = delete;

private:
    UINT previous_;
};

// Joins the two 32-bit halves: high 1 and low 0 give 4294967296 bytes. A failed query gives 0, the
// same as an empty file, which is acceptable for its one use, the progress report in copyFile().
std::uint64_t fileSize(const std::wstring &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool writeAll(HANDLE file, const std::string &bytes)
{
    std::size_t offset = 0;
    // Advances by what was really written, not by what was asked. 40 MiB goes out as pieces of 16,
    // 16 and 8 MiB when each call writes in full. Empty input makes no call and succeeds.
    while (offset < bytes.size()) {
        const DWORD piece =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - offset, ioPiece));
        DWORD written = 0;
        // A call that succeeds but writes nothing must end the loop too, or it would repeat with
        // the same offset without end.
        if (!::WriteFile(file, bytes.data() + offset, piece, &written, nullptr) || written == 0)
            return false;
        offset += written;
    }
    return true;
}

// The folder part of a path, with its final separator; empty for a bare name.
std::wstring folderWithSeparator(const std::wstring &path)
{
    // The colon counts as a separator so that a drive-relative name keeps its drive: "C:a.txt"
    // gives "C:", and "C:\d\a.txt" gives "C:\d\".
    const std::size_t end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

const std::wstring &partialPrefix()
{
    // Converted once, on first use; returning a reference is sound because the string lives until
    // the program ends.
    static const std::wstring prefix = detail::toWide(partialFilePrefix);
    return prefix;
}

// Builds prefix, process id, counter and clock, such as "1234-0-567" after the prefix. The id
// separates running processes, the counter separates calls and threads within one, and the clock
// helps to avoid leftovers of an earlier process with the same id.
std::wstring partialName()
{
    static std::atomic<unsigned> counter{0};
    // The remainder keeps the clock part to nine digits at most: 4000000123 becomes 123.
    // Uniqueness is likely, not guaranteed, so callers still handle a name that is taken.
    return partialPrefix() + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(counter++) + L"-" + std::to_wstring(::GetTickCount() % 1000000000);
}

bool isPartialName(const wchar_t *name)
{
    return std::wcsncmp(name, partialPrefix().c_str(), partialPrefix().size()) == 0;
}

// A free partial name in folder (ending with a separator, or empty).
std::wstring freePartialPath(const std::wstring &folder)
{
    // The check does not reserve the name. Another program may take it before the copy starts, so
    // copyFile() also passes COPY_FILE_FAIL_IF_EXISTS, which covers the unchecked last resort
    // after 100 attempts as well.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring path = folder + partialName();
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return path;
    }
    return folder + partialName();
}

// Creates a new partial file in folder, opened for writing and not shared,
// so that removePartialCopies() cannot take it while it is written.
HANDLE createPartialFile(const std::wstring &folder, std::wstring &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + partialName();
        // CREATE_NEW checks and creates in one step, so two writers cannot end up with the same
        // file. DELETE access is requested because canCreateFileAt() marks its probe for deletion
        // through this very handle.
        const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a taken name is worth another attempt. Other errors, such as a missing folder or
        // denied access, would repeat, so they go straight back with the last error still set for
        // the caller.
        if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// On success the error output is left alone; otherwise it holds the code of the failed move, even
// when the result is NameTaken. The move is not allowed to fall back to copying, so both names
// must be on the same volume.
NoReplaceRename moveNoReplace(const std::wstring &from, const std::wstring &to, DWORD &error)
{
    // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is taken.
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return NoReplaceRename::Renamed;
    // Must be read before GetFileAttributesW below, which may overwrite the last error.
    error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return NoReplaceRename::NameTaken;
    // A folder under the name may answer "access denied": still taken.
    return ::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES ? NoReplaceRename::NameTaken
                                                                       : NoReplaceRename::Failed;
}

} // namespace

ReadResult readWholeFile(const std::u16string &path)
{
    ReadResult result;
    std::wstring wide;
    if (!toWidePath(path, wide)) {
        result.error = systemErrorText(ERROR_INVALID_NAME);
        return result;
    }
    Handle file(::CreateFileW(wide.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) {
        result.error = systemErrorText(::GetLastError());
        return result;
    }
    // Only a file on disk is read: a pipe or a device would never end.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        result.error = systemErrorText(ERROR_BAD_FILE_TYPE);
        return result;
    }
    LARGE_INTEGER size;
    FileBytes &data = result.bytes;
    // One byte more than the size leaves room for the final read that reports the end, so a file
    // that keeps its size needs no second enlargement. If the size is unknown, reading starts with
    // 64 KiB.
    data.makeRoom(::GetFileSizeEx(file.get(), &size) && size.QuadPart >= 0
                      ? static_cast<std::size_t>(size.QuadPart) + 1
                      : 65536);
    for (;;) {
        // The size was just a hint: a file that grows meanwhile fills the room. More must be made
        // before reading, because a request for 0 bytes returns 0 and would look like the end of
        // the file.
        if (data.room() == 0)
            data.makeRoom(data.size());
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(data.room(), ioPiece));
        DWORD got = 0;
        if (!::ReadFile(file.get(), data.tail(), piece, &got, nullptr)) {
            result.error = systemErrorText(::GetLastError());
            // What was read so far is dropped, so a failed result does not carry half a file.
            data.clear();
            return result;
        }
        if (got == 0)
            break;
        data.took(got);
    }
    result.ok = true;
    return result;
}

bool fileExists(const std::u16string &path)
{
    std::wstring wide;
    bool isDirectory = false;
    // Asks for read access, so a file that exists but refuses reading counts as absent, while one
    // locked by another program counts as present. A folder that opens is turned down by the flag.
    return toWidePath(path, wide) && openedIsDirectory(wide, GENERIC_READ, isDirectory) &&
           !isDirectory;
}

bool isDirectoryPath(const std::u16string &path)
{
    std::wstring wide;
    bool isDirectory = false;
    return toWidePath(path, wide) && openedIsDirectory(wide, FILE_READ_ATTRIBUTES, isDirectory) &&
           isDirectory;
}

Presence presenceOf(const std::u16string &path)
{
    std::wstring wide;
    if (!toWidePath(path, wide))
        return Presence::Missing;
    // Opened for reading, as the file test opens it; a folder that refuses
    // reading may still let its attributes be read, as the folder test asks.
    bool isDirectory = false;
    if (openedIsDirectory(wide, GENERIC_READ, isDirectory))
        return isDirectory ? Presence::Folder : Presence::File;
    // On this second try a plain file is still reported as Missing: it was already refused for
    // reading, which matches the answer of fileExists().
    return openedIsDirectory(wide, FILE_READ_ATTRIBUTES, isDirectory) && isDirectory
               ? Presence::Folder
               : Presence::Missing;
}

PathKind pathKind(const std::u16string &path)
{
    std::wstring wide;
    if (!toWidePath(path, wide))
        return PathKind::Other;
    // The attributes of the name itself: a link's own, not its target's.
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        // Missing is claimed only for the two "not found" errors. Anything else, such as denied
        // access, becomes Other, since something may well exist under the name.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::Missing
                                                                              : PathKind::Other;
    }
    // Tested before the folder bit because a link to a folder carries both attributes and must
    // come out as Other, not Folder.
    if (attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE))
        return PathKind::Other;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

FolderListing listPlainFiles(const std::u16string &folder)
{
    FolderListing listing;
    std::wstring pattern;
    if (!toWidePath(folder, pattern)) {
        listing.error = systemErrorText(ERROR_INVALID_NAME);
        return listing;
    }
    // Kept without the wildcard for the folder test further down, which needs the bare path.
    const std::wstring folderPath = pattern;
    // Nothing is added after a colon: "C:" means the current folder of that drive, and a separator
    // would turn it into the drive's root.
    if (!isSeparator(pattern.back()) && pattern.back() != L':')
        pattern += L'\\';
    pattern += L"*.*";
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A drive's root folder without a single entry finds nothing at all.
        listing.ok = error == ERROR_FILE_NOT_FOUND && isDirectoryWide(folderPath);
        if (!listing.ok)
            listing.error = systemErrorText(error);
        return listing;
    }
    // With this mask, one comparison sorts the entries: 0 means a plain visible file, and exactly
    // the directory bit means a visible folder. Hidden or system entries match neither and are
    // left out, as are partial files.
    constexpr DWORD skipped =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    do {
        const std::u16string name = detail::fromWide(entry.cFileName, std::wcslen(entry.cFileName));
        if ((entry.dwFileAttributes & skipped) == 0 && !isPartialName(entry.cFileName))
            listing.names.push_back(name);
        else if ((entry.dwFileAttributes & skipped) == FILE_ATTRIBUTE_DIRECTORY && name != u"." &&
                 name != u"..")
            listing.subfolders.push_back(name);
    } while (::FindNextFileW(search, &entry));
    // Taken before FindClose, which could change it. The search ends with ERROR_NO_MORE_FILES when
    // it has seen everything; any other code means the lists are incomplete, and they are cleared
    // below.
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    listing.ok = error == ERROR_NO_MORE_FILES;
    if (!listing.ok) {
        listing.names.clear();
        listing.subfolders.clear();
        listing.error = systemErrorText(error);
    }
    return listing;
}

// Hidden, system and partial files all count as content here, unlike in listPlainFiles(), so a
// folder that lists as empty there may still give false. Every failure also gives false.
bool folderIsEmpty(const std::u16string &folder)
{
    std::wstring pattern;
    if (!toWidePath(folder, pattern))
        return false;
    if (!isSeparator(pattern.back()) && pattern.back() != L':')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return false; // unreadable, or a drive's root without a single entry
    bool empty = true;
    do {
        // The entries "." and ".." stand for the folder itself and its parent and are present in
        // an empty folder too.
        if (std::wcscmp(entry.cFileName, L".") != 0 && std::wcscmp(entry.cFileName, L"..") != 0) {
            empty = false;
            break;
        }
    } while (::FindNextFileW(search, &entry));
    // A listing cut short by an error proves nothing.
    empty = empty && ::GetLastError() == ERROR_NO_MORE_FILES;
    ::FindClose(search);
    return empty;
}

bool createFolderPath(const std::u16string &folder)
{
    std::wstring path;
    if (!toWidePath(folder, path))
        return false;
    // The root cannot be created, so the walk starts behind it. For "C:\a\b" the parts tried are
    // "C:\a" and then "C:\a\b", each parent before its child.
    const std::size_t root = rootLength(path);
    std::size_t end = root;
    while (end < path.size()) {
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const std::wstring part = path.substr(0, end);
        // A folder that exists already is fine, whatever the error says
        // (protected parents tend to answer "access denied").
        if (!::CreateDirectoryW(part.c_str(), nullptr) && !isDirectoryWide(part))
            return false;
        // Skips a whole run of separators, so "a\\b" gives no empty step and a trailing separator
        // ends the loop.
        while (end < path.size() && isSeparator(path[end]))
            ++end;
    }
    // Covers a path that is nothing but a root, for which the loop does not run at all.
    return isDirectoryWide(path);
}

bool copyFile(const std::u16string &from, const std::u16string &to, const CopyProgress &progress,
              ExistingTarget existing)
{
    std::wstring source;
    std::wstring target;
    if (!toWidePath(from, source) || !toWidePath(to, target))
        return false;
    // The attributes of the name itself: a link at the target counts as taken.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // A folder at the target is refused in either mode. When replacing is allowed, the source and
    // target must also be different files, so that a file is not replaced by a copy of itself
    // under another spelling or link.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (existing == ExistingTarget::Keep || (attributes & FILE_ATTRIBUTE_DIRECTORY) ||
         sameFile(from, to)))
        return false;
    // The copy is written under a partial name and takes its own only when
    // complete and flushed.
    const std::wstring partial = freePartialPath(folderWithSeparator(target));
    BOOL copied = FALSE;
    // The code is fetched inside the block below, before the destructor there calls SetErrorMode,
    // which might disturb the last error.
    DWORD error = ERROR_SUCCESS;
    {
        // A drive or medium that is not ready fails the copy instead of
        // asking the user with a system dialog.
        const ScopedErrorMode noCriticalErrorDialogs(SEM_FAILCRITICALERRORS);
        copied = ::CopyFileExW(source.c_str(), partial.c_str(), nullptr, nullptr, nullptr,
                               COPY_FILE_FAIL_IF_EXISTS);
        if (!copied)
            error = ::GetLastError();
    }
    if (!copied) {
        // A name that was taken meanwhile belongs to someone else; anything
        // else under it is this copy's remains.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            ::DeleteFileW(partial.c_str());
        return false;
    }
    bool named = true;
    // The early check is not enough for Keep, as the name may be taken while the copy runs. This
    // move refuses a taken name itself, so a file that appeared meanwhile survives.
    if (existing == ExistingTarget::Keep) {
        named = moveNoReplace(partial, target, error) == NoReplaceRename::Renamed;
    } else {
        named = ::MoveFileExW(partial.c_str(), target.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    if (!named) {
        ::DeleteFileW(partial.c_str());
        return false;
    }
    // The system copies in one call: progress is the whole file, once, and a
    // cancel arriving now has nothing left to stop.
    if (progress)
        progress(fileSize(target));
    return true;
}

StagedCopy StagedCopy::make(const std::u16string &from, const std::u16string &folder,
                            const CopyProgress &progress)
{
    // Windows has no unnamed files: the copy waits under a partial name.
    StagedCopy staged;
    // The folder is joined to the name as it stands, so it must come with its final separator.
    const std::u16string partial = folder + detail::fromWide(partialName());
    // copyFile() writes under a partial name of its own and renames the result to this one, so
    // m_partial is set only for a complete copy. It stays empty on failure, which makes a later
    // name() fail.
    if (copyFile(from, partial, progress, ExistingTarget::Keep))
        staged.m_partial = partial;
    return staged;
}

NoReplaceRename StagedCopy::name(const std::u16string &to, std::u16string *error)
{
    // Emptied first, so the copy can be named just once. Any result but Renamed, NameTaken
    // included, deletes the file; a second call finds nothing and reports ERROR_FILE_NOT_FOUND.
    const std::u16string partial = std::exchange(m_partial, std::u16string());
    if (partial.empty()) {
        if (error)
            *error = systemErrorText(ERROR_FILE_NOT_FOUND);
        return NoReplaceRename::Failed;
    }
    const NoReplaceRename result = renameNoReplace(partial, to, error);
    if (result != NoReplaceRename::Renamed)
        ::DeleteFileW(detail::toWide(partial).c_str());
    return result;
}

void StagedCopy::discard()
{
    // The name is cleared along with the deletion, so calling this again, or after name(), does
    // nothing.
    if (!m_partial.empty())
        ::DeleteFileW(detail::toWide(std::exchange(m_partial, std::u16string())).c_str());
}

// Clears away partial files left in the folder and returns how many were marked for deletion.
// Files that are still open elsewhere are passed over without an error.
int removePartialCopies(const std::u16string &folder)
{
    std::wstring base;
    if (!toWidePath(folder, base))
        return 0;
    if (!isSeparator(base.back()) && base.back() != L':')
        base += L'\\';
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW((base + partialPrefix() + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int removed = 0;
    do {
        // The name is checked again because a Windows wildcard search can also match an entry's
        // short 8.3 name. Folders and links are left alone.
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ||
            !isPartialName(entry.cFileName))
            continue;
        const std::wstring path = base + entry.cFileName;
        // A read-only file cannot be deleted: the copy of a read-only medium.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            ::SetFileAttributesW(path.c_str(),
                                 entry.dwFileAttributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
        // Opened without sharing and without following a link: a writer
        // that still runs holds the file, and the open fails.
        Handle file(::CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        FILE_DISPOSITION_INFO disposition{TRUE}; // delete when the handle closes
        if (file && ::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                                 sizeof disposition))
            ++removed;
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return removed;
}

// Answers by actually creating a file in the folder and deleting it again, which covers
// permissions and write protection that attributes do not show. The name in path itself is not
// tried, so a file already there makes no difference.
bool canCreateFileAt(const std::u16string &path, std::u16string *error)
{
    const auto fail = [error](DWORD code) {
        if (error)
            *error = systemErrorText(code);
        return false;
    };
    std::wstring wide;
    if (!toWidePath(path, wide))
        return fail(ERROR_INVALID_NAME);
    const std::wstring folder = folderWithSeparator(wide);
    // A bare name has no folder part and is checked against the current folder.
    const DWORD attributes = ::GetFileAttributesW(folder.empty() ? L"." : folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return fail(::GetLastError());
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return fail(ERROR_DIRECTORY);
    std::wstring probe;
    Handle file(createPartialFile(folder, probe));
    if (!file)
        return fail(::GetLastError());
    FILE_DISPOSITION_INFO disposition{TRUE}; // delete when the handle closes
    // Normally the probe vanishes when the handle closes on return. Where the file system refuses
    // that mark, the file is closed first, since it was opened without sharing, and then deleted
    // by name.
    if (!::SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                      sizeof disposition)) {
        file.close();
        ::DeleteFileW(probe.c_str());
    }
    return true;
}

NoReplaceRename renameNoReplace(const std::u16string &from, const std::u16string &to,
                                std::u16string *error)
{
    std::wstring source;
    std::wstring target;
    if (!toWidePath(from, source) || !toWidePath(to, target)) {
        if (error)
            *error = systemErrorText(ERROR_INVALID_NAME);
        return NoReplaceRename::Failed;
    }
    DWORD code = ERROR_SUCCESS;
    const NoReplaceRename result = moveNoReplace(source, target, code);
    // The error text is written only for Failed. For NameTaken it is left as it was, so callers
    // must go by the result.
    if (result == NoReplaceRename::Failed && error)
        *error = systemErrorText(code);
    return result;
}

Likeness compareFiles(const std::u16string &a, const std::u16string &b)
{
    std::wstring first;
    std::wstring second;
    // Whatever prevents a comparison, here or below, ends as Different, so the two equal answers
    // are given only on evidence.
    if (!toWidePath(a, first) || !toWidePath(b, second))
        return Likeness::Different;
    Handle one(::CreateFileW(first.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    Handle two(::CreateFileW(second.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION oneInfo;
    BY_HANDLE_FILE_INFORMATION twoInfo;
    if (!one || !two || ::GetFileType(one.get()) != FILE_TYPE_DISK ||
        ::GetFileType(two.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(one.get(), &oneInfo) ||
        !::GetFileInformationByHandle(two.get(), &twoInfo) ||
        (oneInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (twoInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return Likeness::Different;
    // Equal volume and index mean one file reached by two names, such as hard links. This comes
    // before the size test, so no content is read for it.
    if (oneInfo.dwVolumeSerialNumber == twoInfo.dwVolumeSerialNumber &&
        oneInfo.nFileIndexHigh == twoInfo.nFileIndexHigh &&
        oneInfo.nFileIndexLow == twoInfo.nFileIndexLow)
        return Likeness::SameFile;
    if (oneInfo.nFileSizeHigh != twoInfo.nFileSizeHigh ||
        oneInfo.nFileSizeLow != twoInfo.nFileSizeLow)
        return Likeness::Different;
    const std::uint64_t size =
        (static_cast<std::uint64_t>(oneInfo.nFileSizeHigh) << 32) | oneInfo.nFileSizeLow;
    // One pair of buffers per thread: comparing many small files must not
    // pay for fresh memory each time.
    thread_local std::string oneBuffer(256u * 1024, '\0');
    thread_local std::string twoBuffer(oneBuffer.size(), '\0');
    // ReadFile may return less than asked, so it is repeated until the piece is full. Reaching the
    // end early means the file shrank since its size was taken, and the caller then answers
    // Different.
    const auto readFully = [](HANDLE file, std::string &buffer, DWORD size) {
        DWORD done = 0;
        while (done < size) {
            DWORD got = 0;
            if (!::ReadFile(file, &buffer[done], size - done, &got, nullptr) || got == 0)
                return false;
            done += got;
        }
        return true;
    };
    // 600 KiB is compared as pieces of 256, 256 and 88 KiB, stopping at the first difference. Two
    // different empty files skip the loop and count as SameContent.
    for (std::uint64_t left = size; left > 0;) {
        const auto piece =
            static_cast<DWORD>(std::min<std::uint64_t>(left, std::uint64_t(oneBuffer.size())));
        if (!readFully(one.get(), oneBuffer, piece) || !readFully(two.get(), twoBuffer, piece) ||
            std::memcmp(oneBuffer.data(), twoBuffer.data(), piece) != 0)
            return Likeness::Different;
        left -= piece;
    }
    return Likeness::SameContent;
}

// Writes the bytes once under a partial name, then tries the names from nameFor in turn until one
// is free. The first name decides the folder of the partial file, so later names must lie on the
// same volume for the rename to work.
NewFile writeNewFile(const std::function<std::u16string(int number)> &nameFor,
                     const std::string &bytes)
{
    NewFile result;
    const auto fail = [&result](DWORD code) {
        result.error = systemErrorText(code);
        return result;
    };
    std::wstring wanted;
    if (!toWidePath(nameFor(1), wanted))
        return fail(ERROR_INVALID_NAME);

    std::wstring partial;
    Handle file(createPartialFile(folderWithSeparator(wanted), partial));
    if (!file)
        return fail(::GetLastError());
    // The code is passed as an argument, so GetLastError is read before closing and deleting can
    // change it. Closing must come first because the file was opened without sharing and could not
    // be deleted by name.
    const auto failAndRemove = [&](DWORD code) {
        file.close();
        ::DeleteFileW(partial.c_str());
        return fail(code);
    };
    // Flushed before it gets its real name, so that the name does not appear ahead of the data
    // after a crash.
    if (!writeAll(file.get(), bytes) || !::FlushFileBuffers(file.get()))
        return failAndRemove(::GetLastError());
    // The handle shares nothing, not even deletion, so it has to be closed before the rename below
    // can open the file.
    if (!file.close())
        return failAndRemove(::GetLastError());
    constexpr int lastNumber = 10000;
    for (int number = 1; number <= lastNumber; ++number) {
        const std::u16string name = nameFor(number);
        std::wstring target;
        if (name.empty())
            break; // no further name to try
        if (!toWidePath(name, target))
            return failAndRemove(ERROR_INVALID_NAME);
        DWORD code = ERROR_SUCCESS;
        switch (moveNoReplace(partial, target, code)) {
        case NoReplaceRename::Renamed:
            result.written = true;
            result.path = name;
            return result;
        case NoReplaceRename::NameTaken:
            // Goes on with the next number of the outer loop; the partial file is still there
            // under its old name.
            continue;
        case NoReplaceRename::Failed:
            return failAndRemove(code);
        }
    }
    // Reached when nameFor runs out of names or all 10000 numbers were taken. The written data is
    // removed.
    return failAndRemove(ERROR_FILE_EXISTS);
}

bool writeFileAtomically(const std::u16string &path, const std::string &bytes,
                         std::u16string *error)
{
    // Offers the path for number 1 and an empty name for number 2, which ends the search. An
    // existing file is therefore not replaced: the call fails with ERROR_FILE_EXISTS.
    NewFile file =
        writeNewFile([&path](int number) { return number == 1 ? path : std::u16string(); }, bytes);
    if (!file.written && error)
        *error = file.error;
    return file.written;
}

// Compares identity, not spelling, so different paths, links and hard links to one file count as
// the same. If either cannot be opened, the answer is false.
bool sameFile(const std::u16string &a, const std::u16string &b)
{
    BY_HANDLE_FILE_INFORMATION first;
    BY_HANDLE_FILE_INFORMATION second;
    return fileIdentity(a, first) && fileIdentity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

FolderClaim::~FolderClaim()
{
    // The value -1 is INVALID_HANDLE_VALUE stored as an integer and means that no claim is held.
    if (m_handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
}

FolderClaim::FolderClaim(FolderClaim &&other) noexcept : m_handle(other.m_handle)
{
    // The source must give the handle up, or both destructors would close it.
    other.m_handle = -1;
}

FolderClaim &FolderClaim::operator=(FolderClaim &&other) noexcept
{
    // Without this test, assigning a claim to itself would close the handle and then lose it.
    if (this != &other) {
        if (m_handle != -1)
            ::CloseHandle(reinterpret_cast<HANDLE>(m_handle));
        m_handle = other.m_handle;
        other.m_handle = -1;
    }
    return *this;
}

FolderClaim FolderClaim::tryClaim(const std::u16string &folder)
{
    FolderClaim claim;
    std::wstring wide;
    if (!toWidePath(folder, wide))
        return claim;
    // The claim is an open for deletion that shares everything but deletion:
    // a second claim, which asks the same, cannot get past it, while the
    // holder (and anyone else) still lists, fills and empties the folder.
    // Removing the folder itself waits until the claim has ended.
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
    Handle held(::CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, flags,
                              nullptr));
    if (!held)
        return claim;
    BY_HANDLE_FILE_INFORMATION info;
    // The open does not follow links, so these attributes belong to the name itself. A link or a
    // plain file is turned down, and held closes the handle on the way out.
    if (!::GetFileInformationByHandle(held.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ||
        !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return claim;
    // Ownership passes to the claim; with get() in place of release(), the local Handle would
    // close the folder on return and end the claim at once.
    claim.m_handle = reinterpret_cast<std::intptr_t>(held.release());
    return claim;
}

bool FolderClaim::held() const
{
    return m_handle != -1;
}

// The source path is not needed, as the open handle identifies the folder. The claim stays held
// after the rename, whether it worked or not.
NoReplaceRename FolderClaim::renameFolder(const std::u16string & /*from*/, const std::u16string &to,
                                          std::u16string *error) const
{
    std::wstring target;
    if (m_handle == -1 || !toWidePath(to, target)) {
        if (error)
            *error = systemErrorText(ERROR_INVALID_NAME);
        return NoReplaceRename::Failed;
    }
    // The claim holds the folder open for deletion without sharing it, which
    // is the access a rename needs: no other open can rename it meanwhile.
    const size_t nameBytes = target.size() * sizeof(wchar_t);
    // FILE_RENAME_INFO already contains one character of the name, which leaves space for the
    // terminator. For a target of 10 characters, nameBytes is 20 and the memcpy below copies 22
    // bytes, while FileNameLength stays at 20.
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes, '\0');
    auto *rename = reinterpret_cast<FILE_RENAME_INFO *>(buffer.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = DWORD(nameBytes);
    std::memcpy(rename->FileName, target.c_str(), nameBytes + sizeof(wchar_t));
    if (::SetFileInformationByHandle(reinterpret_cast<HANDLE>(m_handle), FileRenameInfo, rename,
                                     DWORD(buffer.size())))
        return NoReplaceRename::Renamed;
    const DWORD code = ::GetLastError();
    // As in moveNoReplace(), an existing target counts as taken whatever the code says. The code
    // was saved first because the attribute query may change the last error.
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ||
        ::GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES)
        return NoReplaceRename::NameTaken;
    if (error)
        *error = systemErrorText(code);
    return NoReplaceRename::Failed;
}

void FolderClaim::release()
{
    *this = FolderClaim();
}

} // namespace platform
