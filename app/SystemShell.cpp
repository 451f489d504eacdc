#include "app/SystemShell.h"

#include "core/TextBridge.h"
#include "platform/Shell.h"

namespace tessary {

void PlatformShell::openItem(const QString &path)
{
    platform::openItem(toU16(path));
}

void PlatformShell::openItemFolder(const QString &itemPath, const QString &folderPart)
{
    platform::openItemFolder(toU16(itemPath), toU16(folderPart));
}

void PlatformShell::openUrl(const QString &url)
{
    platform::openUrl(toU16(url));
}

} // namespace tessary
