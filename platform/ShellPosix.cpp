// Opening things with the desktop's opener: xdg-open, or open on macOS.
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Shell.h"
#include "platform/SpawnPosix.h"

namespace platform {

namespace {

#ifdef __APPLE__
constexpr const char *opener = "open";
#else
constexpr const char *opener = "xdg-open";
#endif

// Whether the opener started; what it then makes of the target is its own
// business and shows on the desktop.
bool openWithSystem(std::string target)
{
    if (target.empty())
        return false;
    return detail::spawnDetached({opener, std::move(target)});
}

// A relative path that starts with '-' would read as an option.
std::string pathArgument(const std::u16string &path)
{
    std::string native = encodeUtf8(path);
    if (!native.empty() && native.front() == '-')
        native.insert(0, "./");
    return native;
}

} // namespace

bool openItem(const std::u16string &path)
{
    return openWithSystem(pathArgument(path));
}

bool openItemFolder(const std::u16string &itemPath, const std::u16string &folderPart)
{
    return openWithSystem(pathArgument(isDirectoryPath(itemPath) ? itemPath : folderPart));
}

void openUrl(const std::u16string &url)
{
    openWithSystem(encodeUtf8(url));
}

} // namespace platform
