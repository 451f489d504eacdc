// The tree walk on Windows: FindFirstFileEx with the basic information and
// large fetches; reparse points (links, junctions) to folders are reported
// but never entered.
#include "platform/TreeWalk.h"
#include "platform/WideString.h"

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
    std::u16string first = root;
    if (first.back() != u'\\' && first.back() != u'/')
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

bool namesIgnoreCase()
{
    return true;
}

} // namespace platform
