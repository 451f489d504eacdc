// File and folder services on POSIX systems. Paths are UTF-8 on disk.
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/NoReplaceRenamePosix.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/sendfile.h>
#include <sys/syscall.h>
#endif
#ifdef __APPLE__
#include <stdio.h>
#endif

namespace platform {

namespace {

// Progress is reported after every chunk of this size, and once at the end.
constexpr std::size_t copyChunk = 4 * 1024 * 1024;
constexpr std::size_t copyBufferSize = 1024 * 1024;
constexpr std::size_t compareBufferSize = 256 * 1024;

std::u16string errorText(int error)
{
    return decodeUtf8(std::system_category().message(error));
}

// The file system's bytes for path, or an errno value when there are none.
int toNative(const std::u16string &path, std::string &native)
{
    if (path.find(u'\0') != std::u16string::npos)
        return EINVAL;
    native = encodeUtf8(path);
    return 0;
}

// Both paths of a rename in the file system's bytes; false, with the
// reason in error, when either has none.
bool toNativePair(const std::u16string &from, const std::u16string &to, std::string &source,
                  std::string &target, std::u16string *error)
{
    int code = toNative(from, source);
    if (code == 0)
        code = toNative(to, target);
    if (code != 0 && error)
        *error = errorText(code);
    return code == 0;
}

int openRetrying(const std::string &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Hands the descriptor over to the caller, who closes it.
    int release() { return std::exchange(fd_, -1); }

    // Closes now; false when the system reports that buffered writes failed.
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool statPath(const std::u16string &path, struct stat &info)
{
    std::string native;
    return toNative(path, native) == 0 && ::stat(native.c_str(), &info) == 0;
}

bool sameInode(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Counts copied bytes and hands them to the caller's callback chunk-wise.
class ProgressReport
{
public:
    explicit ProgressReport(const CopyProgress &callback) : callback_(callback) {}

    bool advance(std::size_t bytes)
    {
        done_ += bytes;
        if (done_ - reported_ < copyChunk)
            return true;
        return report();
    }

    bool finish() { return (anyReport_ && reported_ == done_) || report(); }

    std::uint64_t done() const { return done_; }

private:
    bool report()
    {
        reported_ = done_;
        anyReport_ = true;
        return !callback_ || callback_(done_);
    }

    const CopyProgress &callback_;
    std::uint64_t done_ = 0;
    std::uint64_t reported_ = 0;
    bool anyReport_ = false;
};

enum class Transfer
{
    Done,
    Unsupported, // try the next way; nothing is lost, the file offsets are right
    Failed,
    Cancelled,
};

#ifdef __linux__
bool kernelCopyUnsupported(int error)
{
    return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP ||
           error == EPERM || error == EBADF;
}

// Copies chunk after chunk with one kernel call each (copy_file_range or
// sendfile, both moving the file offsets), until the end of the source.
template <typename KernelCall>
Transfer kernelCopy(KernelCall call, std::uint64_t expected, ProgressReport &progress)
{
    for (;;) {
        const ssize_t copied = call();
        if (copied < 0) {
            if (errno == EINTR)
                continue;
            return kernelCopyUnsupported(errno) ? Transfer::Unsupported : Transfer::Failed;
        }
        if (copied == 0) {
            // Some file systems report nothing copied instead of an error.
            return progress.done() < expected ? Transfer::Unsupported : Transfer::Done;
        }
        if (!progress.advance(static_cast<std::size_t>(copied)))
            return Transfer::Cancelled;
    }
}
#endif

Transfer readWrite(int in, int out, ProgressReport &progress)
{
    std::vector<char> buffer(copyBufferSize);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Transfer::Failed;
        }
        if (got == 0)
            return Transfer::Done;
        if (!writeAll(out, buffer.data(), static_cast<std::size_t>(got)))
            return Transfer::Failed;
        if (!progress.advance(static_cast<std::size_t>(got)))
            return Transfer::Cancelled;
    }
}

bool copyContents(int in, int out, std::uint64_t expected, const CopyProgress &callback)
{
    ProgressReport progress(callback);
    Transfer result = Transfer::Unsupported;
#ifdef __linux__
    result = kernelCopy([&] { return ::copy_file_range(in, nullptr, out, nullptr, copyChunk, 0); },
                        expected, progress);
    if (result == Transfer::Unsupported)
        result =
            kernelCopy([&] { return ::sendfile(out, in, nullptr, copyChunk); }, expected, progress);
#else
    (void)expected;
#endif
    if (result == Transfer::Unsupported)
        result = readWrite(in, out, progress);
    return result == Transfer::Done && progress.finish();
}

void copyTimes(int out, const struct stat &source)
{
    struct timespec times[2];
#ifdef __APPLE__
    times[0] = source.st_atimespec;
    times[1] = source.st_mtimespec;
#else
    times[0] = source.st_atim;
    times[1] = source.st_mtim;
#endif
    ::futimens(out, times);
}

bool makeFolders(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return false;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash)))
        return false;
    if (::mkdir(path.c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder part of a native path, with its final slash; empty for a bare
// name in the working folder.
std::string folderWithSlash(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string partialName()
{
    static std::atomic<unsigned> counter{0};
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return encodeUtf8(std::u16string(partialFilePrefix)) + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(ticks % 1000000000);
}

bool isPartialName(const char *name)
{
    static const std::string prefix = encodeUtf8(std::u16string(partialFilePrefix));
    return std::strncmp(name, prefix.c_str(), prefix.size()) == 0;
}

// Creates a new partial file in folder (its path ending with a slash, or
// empty for the working folder) and locks it, so that removePartialCopies()
// leaves it alone while it is written. -1 and errno when it cannot.
int createPartialFile(const std::string &folder, mode_t mode, std::string &path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + partialName();
        const int fd = openRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        // A file system without locks still gets its copies; a cleaner that
        // took the lock first is about to remove the name: take another.
        bool ours = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        struct stat own;
        struct stat named;
        ours = ours && ::fstat(fd, &own) == 0 && ::lstat(path.c_str(), &named) == 0 &&
               sameInode(own, named);
        if (ours)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes path only while it still is the file that fd holds.
void removeOwnFile(const std::string &path, int fd)
{
    struct stat own;
    struct stat named;
    if (::fstat(fd, &own) == 0 && ::lstat(path.c_str(), &named) == 0 && sameInode(own, named))
        ::unlink(path.c_str());
}

bool readFully(int fd, char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, data, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void syncFolderOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    FileDescriptor fd(openRetrying(folder, O_RDONLY | O_DIRECTORY));
    if (fd)
        ::fsync(fd.get());
}

// errno values by which a file system says it cannot do a way at all.
bool wayUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP ||
           error == EPERM;
}

} // namespace

namespace detail {

NoReplaceRename renameNoReplaceBy(RenameWay way, const std::string &from, const std::string &to,
                                  std::u16string *error)
{
    const auto failed = [error](int code) {
        if (error)
            *error = errorText(code);
        return NoReplaceRename::Failed;
    };
    const bool any = way == RenameWay::Best;
    if (any || way == RenameWay::SystemCall) {
        int result = -1;
        errno = ENOSYS;
#if defined(__linux__) && defined(SYS_renameat2)
        constexpr unsigned renameNoReplaceFlag = 1; // RENAME_NOREPLACE
        result = static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD,
                                            to.c_str(), renameNoReplaceFlag));
#elif defined(__APPLE__) && defined(RENAME_EXCL)
        result = ::renamex_np(from.c_str(), to.c_str(), RENAME_EXCL);
#endif
        if (result == 0)
            return NoReplaceRename::Renamed;
        if (errno == EEXIST)
            return NoReplaceRename::NameTaken;
        if (!any || !wayUnsupported(errno))
            return failed(errno);
    }
    if (any || way == RenameWay::HardLink) {
        // link() never replaces; the new name then holds the complete file
        // before the old one goes.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return NoReplaceRename::Renamed;
        }
        if (errno == EEXIST)
            return NoReplaceRename::NameTaken;
        if (!any || !wayUnsupported(errno))
            return failed(errno);
    }
    // No hard links either: claim the name with an empty file of our own,
    // then let the rename take it over.
    const int claim = openRetrying(to, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (claim < 0)
        return errno == EEXIST ? NoReplaceRename::NameTaken : failed(errno);
    FileDescriptor placeholder(claim);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int code = errno;
        removeOwnFile(to, placeholder.get());
        return failed(code);
    }
    return NoReplaceRename::Renamed;
}

} // namespace detail

namespace {

NoReplaceRename renameNoReplaceNative(const std::string &from, const std::string &to,
                                      std::u16string *error)
{
    return detail::renameNoReplaceBy(detail::RenameWay::Best, from, to, error);
}

} // namespace

ReadResult readWholeFile(const std::u16string &path)
{
    ReadResult result;
    std::string native;
    if (const int error = toNative(path, native)) {
        result.error = errorText(error);
        return result;
    }
    // Non-blocking, so that a named pipe cannot keep the open waiting; only
    // a regular file is read (a pipe or a device would never end).
    FileDescriptor fd(openRetrying(native, O_RDONLY | O_NONBLOCK));
    if (!fd) {
        result.error = errorText(errno);
        return result;
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0) {
        result.error = errorText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = S_ISDIR(info.st_mode) ? errorText(EISDIR) : u"Not a regular file";
        return result;
    }
    // One byte more than the expected size, so that the end shows at once.
    FileBytes &data = result.bytes;
    data.makeRoom(static_cast<std::size_t>(info.st_size) + 1);
    for (;;) {
        if (data.room() == 0)
            data.makeRoom(data.size());
        const ssize_t got = ::read(fd.get(), data.tail(), data.room());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.error = errorText(errno);
            data.clear();
            return result;
        }
        if (got == 0)
            break;
        data.took(static_cast<std::size_t>(got));
    }
    result.ok = true;
    return result;
}

bool fileExists(const std::u16string &path)
{
    // A file this user may not read still exists; only Windows has files
    // that another program holds.
    struct stat info;
    return statPath(path, info) && S_ISREG(info.st_mode);
}

bool isDirectoryPath(const std::u16string &path)
{
    struct stat info;
    return statPath(path, info) && S_ISDIR(info.st_mode);
}

Presence presenceOf(const std::u16string &path)
{
    struct stat info;
    if (!statPath(path, info))
        return Presence::Missing;
    if (S_ISREG(info.st_mode))
        return Presence::File;
    return S_ISDIR(info.st_mode) ? Presence::Folder : Presence::Missing;
}

PathKind pathKind(const std::u16string &path)
{
    std::string native;
    struct stat info;
    if (toNative(path, native) != 0)
        return PathKind::Other;
    if (::lstat(native.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
    if (S_ISREG(info.st_mode))
        return PathKind::File;
    return S_ISDIR(info.st_mode) ? PathKind::Folder : PathKind::Other;
}

FolderListing listPlainFiles(const std::u16string &folder)
{
    FolderListing listing;
    std::string native;
    if (const int error = toNative(folder, native)) {
        listing.error = errorText(error);
        return listing;
    }
    DIR *dir = ::opendir(native.c_str());
    if (!dir) {
        listing.error = errorText(errno);
        return listing;
    }
    std::vector<std::u16string> &names = listing.names;
    const int dirFd = ::dirfd(dir);
    for (;;) {
        errno = 0;
        const struct dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0) {
                listing.error = errorText(errno);
                names.clear();
                listing.subfolders.clear();
            }
            break;
        }
        const char *name = entry->d_name;
        if (name[0] == '.') // hidden, and the "." and ".." entries
            continue;
        bool plain = entry->d_type == DT_REG;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            const bool known = ::fstatat(dirFd, name, &info, 0) == 0;
            plain = known && S_ISREG(info.st_mode);
            folder = known && S_ISDIR(info.st_mode);
        }
        if (plain)
            names.push_back(decodeUtf8(name));
        else if (folder)
            listing.subfolders.push_back(decodeUtf8(name));
    }
    ::closedir(dir);
    listing.ok = listing.error.empty();
    return listing;
}

bool folderIsEmpty(const std::u16string &folder)
{
    std::string native;
    if (toNative(folder, native) != 0)
        return false;
    DIR *dir = ::opendir(native.empty() ? "." : native.c_str());
    if (!dir)
        return false;
    bool empty = true;
    for (;;) {
        errno = 0;
        const struct dirent *entry = ::readdir(dir);
        if (!entry) {
            empty = empty && errno == 0;
            break;
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(dir);
    return empty;
}

bool createFolderPath(const std::u16string &folder)
{
    std::string native;
    return toNative(folder, native) == 0 && makeFolders(native);
}

#if defined(__linux__) && defined(O_TMPFILE)
// Linux can copy into a file without a name in the target folder and give it
// its name only when complete: linkat() never replaces, and a killed copy
// leaves nothing at all. Returns false, with nothing written under any name,
// when the file system has no unnamed files or /proc is missing; the caller
// then goes the partial-name way. copied tells whether that happened.
bool copyUnnamed(int in, const struct stat &sourceInfo, const std::string &target,
                 const CopyProgress &progress, bool &copied)
{
    copied = false;
    const std::string folder = folderWithSlash(target);
    const mode_t mode = sourceInfo.st_mode & 0777;
    FileDescriptor out(
        openRetrying(folder.empty() ? std::string(".") : folder, O_TMPFILE | O_WRONLY, mode));
    if (!out)
        return false;
    const std::string self = "/proc/self/fd/" + std::to_string(out.get());
    // A throwing progress callback leaves only the unnamed file, which the
    // descriptor's end frees.
    bool ok = copyContents(in, out.get(), static_cast<std::uint64_t>(sourceInfo.st_size), progress);
    if (ok) {
        ::fchmod(out.get(), mode);
        copyTimes(out.get(), sourceInfo);
        ok = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0;
        // Without /proc the name cannot be given this way: the caller copies
        // again under a partial name. Asked only now, it costs the many
        // copies that succeed nothing.
        if (!ok && ::access(self.c_str(), F_OK) != 0)
            return false;
    }
    if (ok && !out.close()) {
        // Buffered writes failed after all: the name goes again.
        ::unlink(target.c_str());
        ok = false;
    }
    copied = ok;
    return true;
}
#endif

bool copyFile(const std::u16string &from, const std::u16string &to, const CopyProgress &progress,
              ExistingTarget existing)
{
    std::string source;
    std::string target;
    if (toNative(from, source) != 0 || toNative(to, target) != 0)
        return false;
    FileDescriptor in(openRetrying(source, O_RDONLY));
    struct stat sourceInfo;
    if (!in || ::fstat(in.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return false;
    const mode_t mode = sourceInfo.st_mode & 0777;

    // The name itself, a link not followed. Keep needs no look: the copy
    // takes its name with a call that never replaces, and the callers have
    // just seen the name free.
    if (existing == ExistingTarget::Replace) {
        struct stat targetInfo;
        if (::lstat(target.c_str(), &targetInfo) == 0) {
            if (S_ISDIR(targetInfo.st_mode))
                return false;
            // Never the source itself (a link to it or another name of it).
            struct stat followed;
            if (::stat(target.c_str(), &followed) == 0 &&
                (sameInode(sourceInfo, followed) || S_ISDIR(followed.st_mode)))
                return false;
        } else if (errno != ENOENT) {
            return false;
        }
    }

#if defined(__linux__) && defined(O_TMPFILE)
    if (existing == ExistingTarget::Keep) {
        bool copied = false;
        if (copyUnnamed(in.get(), sourceInfo, target, progress, copied))
            return copied;
    }
#endif
    std::string partial;
    FileDescriptor out(createPartialFile(folderWithSlash(target), mode, partial));
    if (!out)
        return false;
    bool ok = false;
    try {
        ok = copyContents(in.get(), out.get(), static_cast<std::uint64_t>(sourceInfo.st_size),
                          progress);
    } catch (...) {
        // The caller's progress callback threw: no partial file stays behind.
        removeOwnFile(partial, out.get());
        throw;
    }
    if (ok) {
        ::fchmod(out.get(), mode);
        copyTimes(out.get(), sourceInfo);
    }
    // Complete means every byte written and the file closed without an error
    // (some file systems, NFS among them, report failed writes only then).
    // A second descriptor keeps the lock until the file has its name.
    FileDescriptor lock(ok ? ::fcntl(out.get(), F_DUPFD_CLOEXEC, 0) : -1);
    ok = ok && lock && out.close();
    if (ok) {
        ok = existing == ExistingTarget::Keep
                 ? renameNoReplaceNative(partial, target, nullptr) == NoReplaceRename::Renamed
                 : ::rename(partial.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        removeOwnFile(partial, lock ? lock.get() : out.get());
        return false;
    }
    return true;
}

StagedCopy StagedCopy::make(const std::u16string &from, const std::u16string &folder,
                            const CopyProgress &progress)
{
    StagedCopy staged;
    std::string source;
    std::string native;
    if (toNative(from, source) != 0 || toNative(folder, native) != 0)
        return staged;
#if defined(__linux__) && defined(O_TMPFILE)
    // Unnamed until its name is given: one call then, where a partial name
    // would cost a second name and a rename.
    FileDescriptor in(openRetrying(source, O_RDONLY));
    struct stat sourceInfo;
    if (!in || ::fstat(in.get(), &sourceInfo) != 0 || !S_ISREG(sourceInfo.st_mode))
        return staged;
    const mode_t mode = sourceInfo.st_mode & 0777;
    FileDescriptor out(
        openRetrying(native.empty() ? std::string(".") : native, O_TMPFILE | O_WRONLY, mode));
    if (out) {
        // A failed, cancelled or throwing copy leaves only the unnamed file,
        // which the descriptor's end frees.
        if (!copyContents(in.get(), out.get(), static_cast<std::uint64_t>(sourceInfo.st_size),
                          progress))
            return staged;
        ::fchmod(out.get(), mode);
        copyTimes(out.get(), sourceInfo);
        staged.m_file = out.release();
        return staged;
    }
#endif
    const std::u16string partial = folder + decodeUtf8(partialName());
    if (copyFile(from, partial, progress, ExistingTarget::Keep))
        staged.m_partial = partial;
    return staged;
}

NoReplaceRename StagedCopy::name(const std::u16string &to, std::u16string *error)
{
    const auto failed = [error](int code) {
        if (error)
            *error = errorText(code);
        return NoReplaceRename::Failed;
    };
    std::string target;
    const int invalid = toNative(to, target);
    if (m_file >= 0) {
        FileDescriptor file(static_cast<int>(std::exchange(m_file, -1)));
        if (invalid)
            return failed(invalid);
        // linkat() never replaces. Without /proc the name cannot be given
        // this way: the caller then copies again, the usual way.
        const std::string self = "/proc/self/fd/" + std::to_string(file.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return errno == EEXIST ? NoReplaceRename::NameTaken : failed(errno);
        // Some file systems report failed writes only when the file closes.
        if (!file.close()) {
            const int code = errno;
            ::unlink(target.c_str());
            return failed(code);
        }
        return NoReplaceRename::Renamed;
    }
    if (m_partial.empty())
        return failed(ENOENT);
    std::string partial;
    toNative(std::exchange(m_partial, std::u16string()), partial);
    const NoReplaceRename result =
        invalid ? failed(invalid) : renameNoReplaceNative(partial, target, error);
    if (result != NoReplaceRename::Renamed)
        ::unlink(partial.c_str());
    return result;
}

void StagedCopy::discard()
{
    if (m_file >= 0)
        ::close(static_cast<int>(std::exchange(m_file, -1)));
    std::string partial;
    if (!m_partial.empty() && toNative(std::exchange(m_partial, std::u16string()), partial) == 0)
        ::unlink(partial.c_str());
}

int removePartialCopies(const std::u16string &folder)
{
    std::string native;
    if (toNative(folder, native) != 0)
        return 0;
    DIR *dir = ::opendir(native.empty() ? "." : native.c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const struct dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        if (!isPartialName(name))
            continue;
        // Never through a link; a writer that still runs holds the lock.
        FileDescriptor file(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened;
        struct stat named;
        if (file && ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(opened, named) &&
            ::unlinkat(dirFd, name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool canCreateFileAt(const std::u16string &path, std::u16string *error)
{
    const auto fail = [error](int code) {
        if (error)
            *error = errorText(code);
        return false;
    };
    std::string native;
    if (const int code = toNative(path, native))
        return fail(code);
    const std::string folder = folderWithSlash(native);
    struct stat info;
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0)
        return fail(errno);
    if (!S_ISDIR(info.st_mode))
        return fail(ENOTDIR);
    std::string probe;
    FileDescriptor fd(createPartialFile(folder, 0600, probe));
    if (!fd)
        return fail(errno);
    ::unlink(probe.c_str());
    return true;
}

NoReplaceRename renameNoReplace(const std::u16string &from, const std::u16string &to,
                                std::u16string *error)
{
    std::string source;
    std::string target;
    if (!toNativePair(from, to, source, target, error))
        return NoReplaceRename::Failed;
    return renameNoReplaceNative(source, target, error);
}

Likeness compareFiles(const std::u16string &a, const std::u16string &b)
{
    std::string first;
    std::string second;
    if (toNative(a, first) != 0 || toNative(b, second) != 0)
        return Likeness::Different;
    FileDescriptor one(openRetrying(first, O_RDONLY | O_NONBLOCK));
    FileDescriptor two(openRetrying(second, O_RDONLY | O_NONBLOCK));
    struct stat oneInfo;
    struct stat twoInfo;
    if (!one || !two || ::fstat(one.get(), &oneInfo) != 0 || ::fstat(two.get(), &twoInfo) != 0 ||
        !S_ISREG(oneInfo.st_mode) || !S_ISREG(twoInfo.st_mode))
        return Likeness::Different;
    if (sameInode(oneInfo, twoInfo))
        return Likeness::SameFile;
    if (oneInfo.st_size != twoInfo.st_size)
        return Likeness::Different;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(one.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    ::posix_fadvise(two.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    // One pair of buffers per thread: comparing many small files must not
    // pay for fresh memory each time.
    thread_local std::vector<char> oneBuffer(compareBufferSize);
    thread_local std::vector<char> twoBuffer(compareBufferSize);
    for (auto left = static_cast<std::uint64_t>(oneInfo.st_size); left > 0;) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(left, compareBufferSize));
        if (!readFully(one.get(), oneBuffer.data(), piece) ||
            !readFully(two.get(), twoBuffer.data(), piece) ||
            std::memcmp(oneBuffer.data(), twoBuffer.data(), piece) != 0)
            return Likeness::Different;
        left -= piece;
    }
    return Likeness::SameContent;
}

NewFile writeNewFile(const std::function<std::u16string(int number)> &nameFor,
                     const std::string &bytes)
{
    NewFile result;
    const auto fail = [&result](int code) {
        result.error = errorText(code);
        return result;
    };
    std::string wanted;
    if (const int code = toNative(nameFor(1), wanted))
        return fail(code);
    if (wanted.empty())
        return fail(ENOENT);
    std::string partial;
    FileDescriptor out(createPartialFile(folderWithSlash(wanted), 0666, partial));
    if (!out)
        return fail(errno);
    const auto failAndRemove = [&](int code) {
        removeOwnFile(partial, out.get());
        return fail(code);
    };
    if (!writeAll(out.get(), bytes.data(), bytes.size()) || ::fsync(out.get()) != 0)
        return failAndRemove(errno);
    constexpr int lastNumber = 10000;
    for (int number = 1; number <= lastNumber; ++number) {
        std::string target;
        if (const int code = toNative(nameFor(number), target))
            return failAndRemove(code);
        std::u16string error;
        if (target.empty())
            break; // no further name to try
        switch (renameNoReplaceNative(partial, target, &error)) {
        case NoReplaceRename::Renamed:
            syncFolderOf(target);
            out.close();
            result.written = true;
            result.path = nameFor(number);
            return result;
        case NoReplaceRename::NameTaken:
            continue;
        case NoReplaceRename::Failed:
            removeOwnFile(partial, out.get());
            result.error = error;
            return result;
        }
    }
    return failAndRemove(EEXIST);
}

bool writeFileAtomically(const std::u16string &path, const std::string &bytes,
                         std::u16string *error)
{
    NewFile file =
        writeNewFile([&path](int number) { return number == 1 ? path : std::u16string(); }, bytes);
    if (!file.written && error)
        *error = file.error;
    return file.written;
}

bool sameFile(const std::u16string &a, const std::u16string &b)
{
    struct stat first;
    struct stat second;
    return statPath(a, first) && statPath(b, second) && sameInode(first, second);
}

FolderClaim::~FolderClaim()
{
    if (m_handle >= 0)
        ::close(int(m_handle));
}

FolderClaim::FolderClaim(FolderClaim &&other) noexcept : m_handle(other.m_handle)
{
    other.m_handle = -1;
}

FolderClaim &FolderClaim::operator=(FolderClaim &&other) noexcept
{
    if (this != &other) {
        if (m_handle >= 0)
            ::close(int(m_handle));
        m_handle = other.m_handle;
        other.m_handle = -1;
    }
    return *this;
}

FolderClaim FolderClaim::tryClaim(const std::u16string &folder)
{
    FolderClaim claim;
    std::string native;
    if (toNative(folder, native) != 0)
        return claim;
    claim.m_handle = openRetrying(native, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (claim.m_handle < 0)
        return claim;
    // A flock of its own descriptor: a second claim in this process fails too.
    const int fd = int(claim.m_handle);
    struct stat opened;
    struct stat named;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 ||
        ::lstat(native.c_str(), &named) != 0 || !sameInode(opened, named))
        return FolderClaim(); // held elsewhere, or removed or replaced meanwhile
    return claim;
}

bool FolderClaim::held() const
{
    return m_handle >= 0;
}

NoReplaceRename FolderClaim::renameFolder(const std::u16string &from, const std::u16string &to,
                                          std::u16string *error) const
{
    std::string source;
    std::string target;
    if (!toNativePair(from, to, source, target, error))
        return NoReplaceRename::Failed;
    // A flock stays with the open folder whatever its name.
    std::u16string why;
    const NoReplaceRename renamed =
        detail::renameNoReplaceBy(detail::RenameWay::SystemCall, source, target, &why);
    if (renamed != NoReplaceRename::Failed || !wayUnsupported(errno)) {
        if (error)
            *error = why;
        return renamed;
    }
    // Without that call: an empty folder of our own claims the name, and the
    // rename takes its place.
    if (::mkdir(target.c_str(), 0700) != 0) {
        if (errno == EEXIST)
            return NoReplaceRename::NameTaken;
        if (error)
            *error = errorText(errno);
        return NoReplaceRename::Failed;
    }
    if (::rename(source.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::rmdir(target.c_str());
        if (error)
            *error = errorText(code);
        return NoReplaceRename::Failed;
    }
    return NoReplaceRename::Renamed;
}

void FolderClaim::release()
{
    *this = FolderClaim();
}

} // namespace platform
