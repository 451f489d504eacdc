// Opening things with the Windows shell.
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/WideString.h"

#include <shellapi.h>

namespace platform {

using detail::toWide;

void openItem(const std::u16string &path)
{
    const std::wstring item = toWide(path);
    ::ShellExecuteW(nullptr, L"open", item.c_str(), L"\" \"", nullptr, SW_SHOWNORMAL);
}

void openItemFolder(const std::u16string &itemPath, const std::u16string &folderPart)
{
    if (isDirectoryPath(itemPath)) {
        const std::wstring item = toWide(itemPath);
        ::ShellExecuteW(nullptr, L"open", item.c_str(), L"\" \"", nullptr, SW_SHOWNORMAL);
    } else {
        const std::wstring arguments = L"\"" + toWide(folderPart) + L"\"";
        ::ShellExecuteW(nullptr, L"open", L"explorer.exe", arguments.c_str(), nullptr,
                        SW_SHOWNORMAL);
    }
}

void openUrl(const std::u16string &url)
{
    const std::wstring address = toWide(url);
    ::ShellExecuteW(nullptr, L"OPEN", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace platform
