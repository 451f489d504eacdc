/*
 * Swaps separators between the JSON and disk forms. One direction also runs the UTF-8 repair and
 * the other leaves letters alone, so a round trip need not give back the starting text.
 */
#include "core/PathConversions.h"

#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "platform/FileSystem.h"

namespace tessary {

QString PathToWindows(const QString &Erinn, PathStyle style)
{
    if (style == PathStyle::Posix)
        return Erinn;
    QString result = Erinn;
    return result.replace(u'/', u'\\');
}

QString PathToUnix(const QString &Erinn, PathStyle style)
{
    if (style == PathStyle::Posix)
        return Erinn;
    QString result = Erinn;
    return result.replace(u'\\', u'/');
}

QString UnixToWindows(const QString &Erinn, PathStyle style, const TextForm &readAs)
{
    return utf8Repair(PathToWindows(Erinn, style), readAs);
}

QString WindowsToUnix(const QString &Erinn, PathStyle style)
{
    return PathToUnix(Erinn, style);
}

bool IsDirectoryPath(const QString &path)
{
    // An empty path is answered here, without asking the file system.
    return !path.isEmpty() && platform::isDirectoryPath(toU16(path));
}

} // namespace tessary
