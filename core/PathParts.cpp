/*
 * Cuts paths by scanning backwards over the text, without touching the disk. The folder and name
 * functions share one search for the last separator, the extension functions another for the last
 * full stop, so the two pieces of each cut join back to the whole path.
 */
#include "core/PathParts.h"

namespace tessary {

namespace {

bool isSeparator(QChar c, PathStyle style)
{
    // A slash does not count here, so a Windows path goes through nativeForm first if it may hold
    // slashes.
    if (style == PathStyle::Windows)
        return c == u'\\' || c == u':';
    return c == u'/';
}

// Index of the last full stop that no separator follows, else -1.
int extensionDot(QStringView path, PathStyle style)
{
    for (int i = int(path.size()) - 1; i >= 0; --i) {
        if (path[i] == u'.')
            return i;
        if (isSeparator(path[i], style))
            return -1;
    }
    return -1;
}

} // namespace

int lastSeparator(QStringView path, PathStyle style)
{
    for (int i = int(path.size()) - 1; i >= 0; --i) {
        if (isSeparator(path[i], style))
            return i;
    }
    return -1;
}

QString folderPart(QStringView path, PathStyle style)
{
    // Without a separator the index is -1, which makes the length 0 and the result empty.
    return path.left(lastSeparator(path, style) + 1).toString();
}

QString lastPart(QStringView path, PathStyle style)
{
    return path.mid(lastSeparator(path, style) + 1).toString();
}

QString extensionOf(QStringView path, PathStyle style)
{
    const int dot = extensionDot(path, style);
    return dot < 0 ? QString() : path.mid(dot).toString();
}

QString upperExtensionOf(QStringView path, PathStyle style)
{
    QString ext = extensionOf(path, style);
    for (QChar &c : ext) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return ext;
}

QString withTrailingSeparator(const QString &path, PathStyle style)
{
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    // An empty path comes back as a lone separator.
    return path.endsWith(separator) ? path : path + separator;
}

QString nativeForm(const QString &path, PathStyle style)
{
    if (style != PathStyle::Windows)
        return path;
    QString native = path;
    native.replace(u'/', u'\\');
    return native;
}

QString ExtractPureFilename(QStringView Dateiname, PathStyle style)
{
    const int dot = extensionDot(Dateiname, style);
    return dot < 0 ? Dateiname.toString() : Dateiname.left(dot).toString();
}

QString numberedName(const QString &name, int number, bool isFolder, PathStyle style)
{
    if (number <= 1)
        return name;
    const QString tag = QStringLiteral(" (%1)").arg(number);
    // A full stop in a folder name starts no extension: folder v1.2 becomes v1.2 (2), while file
    // clip.mp4 becomes clip (2).mp4.
    if (isFolder)
        return name + tag;
    return ExtractPureFilename(name, style) + tag + extensionOf(name, style);
}

} // namespace tessary
