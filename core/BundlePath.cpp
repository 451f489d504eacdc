#include "core/BundlePath.h"

#include "core/PathParts.h"

#include <QStringList>

namespace tessary {

QString bundlePathInside(const QString &value, const QString &folder, PathStyle style)
{
    if (!value.startsWith(QLatin1String("./")) || folder.isEmpty())
        return {};
    // Walk the parts as a path resolver would, but never above the folder.
    QStringList parts;
    for (const QString &part : value.mid(2).split(u'/')) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        // A part that is a path of its own on this host leads elsewhere.
        if (style == PathStyle::Windows && (part.contains(u'\\') || part.contains(u':')))
            return {};
        parts << part;
    }
    if (parts.isEmpty())
        return {};
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    return withTrailingSeparator(folder, style) + parts.join(separator);
}

} // namespace tessary
