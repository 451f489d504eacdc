// The tree walk on POSIX: readdir with the entry types the file system gives,
// lstat only where it gives none.
#include "platform/CodePage.h"
#include "platform/TreeWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace platform {

namespace {

enum class Kind
{
    Folder,
    FolderLink,
    Other
};

// Names are looked up relative to the open folder dirFd, so no full path has to be built.
Kind kindOf(int dirFd, const struct dirent &entry)
{
    switch (entry.d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_LNK: {
        struct stat target;
        // Flag 0 follows the link. One whose target is missing fails here and becomes Other, which
        // walkTree counts as a file.
        return ::fstatat(dirFd, entry.d_name, &target, 0) == 0 && S_ISDIR(target.st_mode)
                   ? Kind::FolderLink
                   : Kind::Other;
    }
    case DT_UNKNOWN: {
        struct stat info;
        // The entry itself is examined first, without following it; otherwise a link to a folder
        // would look like a real folder and be entered.
        if (::fstatat(dirFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return Kind::Other;
        if (S_ISDIR(info.st_mode))
            return Kind::Folder;
        if (S_ISLNK(info.st_mode) && ::fstatat(dirFd, entry.d_name, &info, 0) == 0 &&
            S_ISDIR(info.st_mode))
            return Kind::FolderLink;
        return Kind::Other;
    }
    default:
        return Kind::Other;
    }
}

} // namespace

// Uses a stack of its own instead of recursion, so depth is not bound by the call stack, and only
// one folder is open at a time. The folder found last is listed first: with a and then b read from
// the root, b comes before a.
TreeWalkCounts walkTree(const std::u16string &root, const TreeVisitor &visit)
{
    TreeWalkCounts counts;
    // An embedded null would cut the path short at c_str() and list a different folder. The empty
    // check also makes back() valid below.
    if (root.empty() || root.find(u'\0') != std::u16string::npos) {
        ++counts.unreadable;
        return counts;
    }
    // Folders still to list, as native bytes and as the text the visitor gets.
    struct Pending
    {
        std::string native;
        std::u16string text;
    };
    std::vector<Pending> pending;
    Pending first{encodeUtf8(root), root};
    if (first.native.back() != '/') {
        first.native += '/';
        first.text += u'/';
    }
    pending.push_back(std::move(first));

    std::u16string name;
    while (!pending.empty()) {
        // Moved out before the pop, because subfolders pushed during the listing may reallocate
        // pending.
        const Pending folder = std::move(pending.back());
        pending.pop_back();
        DIR *dir = ::opendir(folder.native.c_str());
        if (!dir) {
            ++counts.unreadable;
            continue;
        }
        ++counts.folders;
        const int dirFd = ::dirfd(dir);
        while (const struct dirent *entry = ::readdir(dir)) {
            const char *raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
                continue;
            const Kind kind = kindOf(dirFd, *entry);
            name = decodeUtf8(raw);
            // Links to folders add to neither count, and a real subfolder is counted only once it
            // has been opened.
            if (kind == Kind::Other)
                ++counts.files;
            // The entry refers to folder.text and to name, which the next entry overwrites, so a
            // visitor must copy what it wants to keep.
            if (!visit(TreeEntry{folder.text, name, kind != Kind::Other})) {
                counts.cancelled = true;
                ::closedir(dir);
                return counts;
            }
            if (kind == Kind::Folder)
                pending.push_back({folder.native + raw + '/', folder.text + name + u'/'});
        }
        ::closedir(dir);
    }
    return counts;
}

PathTarget targetOf(const std::u16string &path)
{
    PathTarget target;
    struct stat info;
    // stat follows links, so a dangling link ends here as Nothing; so does any other failure, such
    // as a parent folder without search permission.
    if (path.empty() || path.find(u'\0') != std::u16string::npos ||
        ::stat(encodeUtf8(path).c_str(), &info) != 0)
        return target;
    target.kind = S_ISREG(info.st_mode)   ? PathTarget::Kind::File
                  : S_ISDIR(info.st_mode) ? PathTarget::Kind::Folder
                                          : PathTarget::Kind::Other;
    target.identified = true;
    // Inode numbers are unique only within one device, so identity needs both values.
    target.volume = std::uint64_t(info.st_dev);
    target.index = std::uint64_t(info.st_ino);
    return target;
}

bool namesIgnoreCase()
{
#ifdef __APPLE__
    return true;
#else
    return false;
#endif
}

} // namespace platform
