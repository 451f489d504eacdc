// File and folder services on POSIX systems. Paths are UTF-8 on disk.
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/sendfile.h>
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

// A name for the temporary file beside target: hidden, and unlikely to meet
// another writer's.
std::string temporarySibling(const std::string &target)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Leave room for the suffix within the usual 255-byte name limit, cutting
    // at a character boundary.
    if (name.size() > 200) {
        std::size_t cut = 200;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    return folder + "." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter++) + "-" + std::to_string(ticks % 1000000);
}

// Creates a new file beside target under a temporary name; -1 and errno
// when it cannot.
int createTemporarySibling(const std::string &target, mode_t mode, std::string &temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporarySibling(target);
        const int fd = openRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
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
    std::string &data = result.bytes;
    data.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size())
            data.resize(data.size() * 2);
        const ssize_t got = ::read(fd.get(), &data[used], data.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            result.error = errorText(errno);
            data.clear();
            return result;
        }
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    data.resize(used);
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
            }
            break;
        }
        const char *name = entry->d_name;
        if (name[0] == '.') // hidden, and the "." and ".." entries
            continue;
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info;
            plain = ::fstatat(dirFd, name, &info, 0) == 0 && S_ISREG(info.st_mode);
        }
        if (plain)
            names.push_back(decodeUtf8(name));
    }
    ::closedir(dir);
    listing.ok = listing.error.empty();
    return listing;
}

bool createFolderPath(const std::u16string &folder)
{
    std::string native;
    return toNative(folder, native) == 0 && makeFolders(native);
}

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

    // A new file under the target's name: O_EXCL never opens an existing
    // file, nor follows a link.
    std::string written = target;
    FileDescriptor out(openRetrying(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode));
    if (!out) {
        if (errno != EEXIST || existing == ExistingTarget::Keep)
            return false;
        // The name is taken. The copy goes beside it and replaces it only
        // when complete, and never when it is the source itself (a link to
        // the source or another name of it).
        struct stat targetInfo;
        if (::stat(target.c_str(), &targetInfo) == 0 &&
            (sameInode(sourceInfo, targetInfo) || S_ISDIR(targetInfo.st_mode)))
            return false;
        out = FileDescriptor(createTemporarySibling(target, mode, written));
        if (!out)
            return false;
    }

    bool ok = false;
    try {
        ok = copyContents(in.get(), out.get(), static_cast<std::uint64_t>(sourceInfo.st_size),
                          progress);
    } catch (...) {
        // The caller's progress callback threw: no partial file stays behind.
        removeOwnFile(written, out.get());
        throw;
    }
    if (ok) {
        ::fchmod(out.get(), mode);
        copyTimes(out.get(), sourceInfo);
    }
    if (!ok) {
        removeOwnFile(written, out.get());
        return false;
    }
    if (!out.close()) {
        ::unlink(written.c_str());
        return false;
    }
    if (written != target && ::rename(written.c_str(), target.c_str()) != 0) {
        ::unlink(written.c_str());
        return false;
    }
    return true;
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

bool writeFileAtomically(const std::u16string &path, const std::string &bytes,
                         std::u16string *error)
{
    const auto fail = [error](int code) {
        if (error)
            *error = errorText(code);
        return false;
    };
    std::string target;
    if (const int code = toNative(path, target))
        return fail(code);
    if (target.empty())
        return fail(ENOENT);
    struct stat existing;
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        return fail(EISDIR);

    std::string temporary;
    FileDescriptor out(createTemporarySibling(target, 0666, temporary));
    if (!out)
        return fail(errno);
    const auto failAndRemove = [&](int code) {
        out.close();
        ::unlink(temporary.c_str());
        return fail(code);
    };
    if (!writeAll(out.get(), bytes.data(), bytes.size()))
        return failAndRemove(errno);
    if (replacing)
        ::fchmod(out.get(), existing.st_mode & 07777);
    if (::fsync(out.get()) != 0)
        return failAndRemove(errno);
    if (!out.close())
        return failAndRemove(errno);
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return failAndRemove(errno);
    syncFolderOf(target);
    return true;
}

bool sameFile(const std::u16string &a, const std::u16string &b)
{
    struct stat first;
    struct stat second;
    return statPath(a, first) && statPath(b, second) && sameInode(first, second);
}

} // namespace platform
