#include "migration/BundlePaths.h"

#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "core/Utf8Repair.h"
#include "migration/JsonStringRewriter.h"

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

ResolvedBundle resolveBundlePaths(const HeldText &text, const QString &folder, PathStyle style)
{
    JsonStringRewriter rewriter(text.text());
    ResolvedBundle result;
    const TextEncoding readAs = text.encoding();
    for (const QString &inText : rewriter.valuesStartingWith(QStringLiteral("./"))) {
        const QString value = utf8Repair(inText, readAs);
        const QString path = bundlePathInside(value, folder, style);
        if (path.isEmpty()) {
            result.leftAsIs << value;
            continue;
        }
        rewriter.replace(inText, inTextForm(WindowsToUnix(path, style), readAs));
        result.resolved << value;
    }
    result.JSONfile = HeldText(rewriter.text(), readAs);
    return result;
}

} // namespace tessary
