// The tree walk on Windows: FindFirstFileEx with the basic information and
// large fetches; reparse points (links, junctions) to folders are reported
// but never entered.
#include "platform/TreeWalk.h"
#include "platform/WideString.h"

#include <algorithm>
#include <cwchar>
#include <vector>
#include <windows.h>

namespace platform {

using namespace detail;

TreeWalkCounts walkTree(const std::u16string &root, const TreeVisitor &visit)
{
    TreeWalkCounts counts;
    std::wstring wideRoot;
    if (!toWidePath(root, wideRoot)) {
        ++counts.unreadable;
        return counts;
    }
    std::vector<std::u16string> pending;
    // Paths are given back in the disk form: a root as Qt writes it
    // (C:/Show) gets Windows' separators, so no path mixes the two.
    std::u16string first = root;
    std::replace(first.begin(), first.end(), u'/', u'\\');
    if (first.back() != u'\\')
        first += u'\\';
    pending.push_back(std::move(first));

    std::u16string name;
    while (!pending.empty()) {
        const std::u16string folder = std::move(pending.back());
        pending.pop_back();
        const std::wstring pattern = toWide(folder) + L"*";
        WIN32_FIND_DATAW data;
        const HANDLE find =
            ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                               nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) {
            ++counts.unreadable;
            continue;
        }
        ++counts.folders;
        do {
            const wchar_t *raw = data.cFileName;
            if (raw[0] == L'.' && (raw[1] == L'\0' || (raw[1] == L'.' && raw[2] == L'\0')))
                continue;
            const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            name = fromWide(raw, wcslen(raw));
            if (!isFolder)
                ++counts.files;
            if (!visit(TreeEntry{folder, name, isFolder})) {
                counts.cancelled = true;
                ::FindClose(find);
                return counts;
            }
            if (isFolder && !isLink)
                pending.push_back(folder + name + u'\\');
        } while (::FindNextFileW(find, &data));
        ::FindClose(find);
    }
    return counts;
}

PathTarget targetOf(const std::u16string &path)
{
    PathTarget target;
    std::wstring wide;
    if (!toWidePath(path, wide))
        return target;
    // Opening follows links, so a link whose target is gone opens nothing.
    const HANDLE handle = ::CreateFileW(
        wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A file another program holds exclusively is still a file; which
        // one cannot be asked.
        if (::GetLastError() != ERROR_SHARING_VIOLATION)
            return target;
        const DWORD attributes = ::GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            return target;
        target.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathTarget::Kind::Folder
                                                                   : PathTarget::Kind::File;
        return target;
    }
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL read = ::GetFileInformationByHandle(handle, &info);
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    if (!read)
        return target;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        target.kind = PathTarget::Kind::Folder;
    else
        target.kind = type == FILE_TYPE_DISK ? PathTarget::Kind::File : PathTarget::Kind::Other;
    target.identified = true;
    target.volume = info.dwVolumeSerialNumber;
    target.index = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return target;
}

bool namesIgnoreCase()
{
    return true;
}

} // namespace platform
