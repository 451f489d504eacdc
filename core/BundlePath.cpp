#include "core/BundlePath.h"

#include "core/PathParts.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace tessary {

namespace {

// path with every link resolved as far as it exists, the parts below that
// as written; empty when a part is a link to nothing.
QString realPath(const QString &path)
{
    constexpr PathStyle host = hostPathStyle();
    QStringList below; // the parts that do not exist, last first
    QString head = path;
    for (;;) {
        const QFileInfo info(head);
        if (info.exists()) {
            QString real = QDir::toNativeSeparators(info.canonicalFilePath());
            if (real.isEmpty())
                return {};
            for (auto part = below.crbegin(); part != below.crend(); ++part)
                real = withTrailingSeparator(real, host) + *part;
            return real;
        }
        if (info.isSymLink())
            return {};
        const int cut = lastSeparator(head, host);
        if (cut < 0)
            return path; // nothing of it exists: nothing to resolve
        // A root ("/", "C:\") keeps its separator.
        const bool root = cut == 0 || head[cut] == u':' || head[cut - 1] == u':';
        const QString parent = root ? head.left(cut + 1) : head.left(cut);
        if (parent == head)
            return path;
        const QString part = head.mid(cut + 1);
        if (!part.isEmpty())
            below << part;
        head = parent;
    }
}

} // namespace

bool liesReallyInside(const QString &path, const QString &folder)
{
    constexpr PathStyle host = hostPathStyle();
    const QString realFolder = realPath(folder);
    const QString real = realPath(path);
    if (realFolder.isEmpty() || real.isEmpty())
        return false;
    return real.startsWith(withTrailingSeparator(realFolder, host), fileNameCase(host));
}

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
    const QString path = withTrailingSeparator(folder, style) + parts.join(separator);
    // The disk answers only for a path in its own style.
    if (style == hostPathStyle() && !liesReallyInside(path, folder))
        return {};
    return path;
}

} // namespace tessary
