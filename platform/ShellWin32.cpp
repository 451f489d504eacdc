// Opening things with the Windows shell.
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/WideString.h"

#include <shellapi.h>

namespace platform {

using detail::toWide;

namespace {

// ShellExecuteW tells success by a value above 32.
bool succeeded(HINSTANCE result)
{
    // The handle is really a status number: 2, file not found, gives false, as does 32 itself,
    // while 33 gives true.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace

bool openItem(const std::u16string &path)
{
    const std::wstring item = toWide(path);
    return succeeded(
        ::ShellExecuteW(nullptr, L"open", item.c_str(), L"\" \"", nullptr, SW_SHOWNORMAL));
}

bool openItemFolder(const std::u16string &itemPath, const std::u16string &folderPart)
{
    // An existing folder is opened directly through its association; anything else, a missing item
    // included, falls through to Explorer on folderPart.
    if (isDirectoryPath(itemPath)) {
        const std::wstring item = toWide(itemPath);
        return succeeded(
            ::ShellExecuteW(nullptr, L"open", item.c_str(), L"\" \"", nullptr, SW_SHOWNORMAL));
    }
    // The quotes keep a folder such as C:\My Files together as one argument.
    const std::wstring arguments = L"\"" + toWide(folderPart) + L"\"";
    // Success here means that Explorer started, not that it found the folder.
    return succeeded(::ShellExecuteW(nullptr, L"open", L"explorer.exe", arguments.c_str(), nullptr,
                                     SW_SHOWNORMAL));
}

void openUrl(const std::u16string &url)
{
    const std::wstring address = toWide(url);
    ::ShellExecuteW(nullptr, L"OPEN", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace platform
