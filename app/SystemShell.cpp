/*
 * Passes each request on to the platform functions, converting the strings with toU16 first; the
 * results of the two bool calls come back unchanged.
 */
#include "app/SystemShell.h"

#include "core/TextBridge.h"
#include "platform/Shell.h"

namespace tessary {

bool PlatformShell::openItem(const QString &path)
{
    return platform::openItem(toU16(path));
}

bool PlatformShell::openItemFolder(const QString &itemPath, const QString &folderPart)
{
    return platform::openItemFolder(toU16(itemPath), toU16(folderPart));
}

void PlatformShell::openUrl(const QString &url)
{
    platform::openUrl(toU16(url));
}

} // namespace tessary
