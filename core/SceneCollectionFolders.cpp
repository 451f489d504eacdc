/*
 * Finds the folders on this host that hold scene collections. For each configuration folder it
 * reads an entry of global.ini, resolves it to a folder on the disk and lists that one before the
 * configuration's own basic/scenes. Folders that do not exist or are already listed are dropped,
 * so the order of the configurations decides which folder comes first.
 */
#include "core/SceneCollectionFolders.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessary {

namespace {

// global.ini is a few kilobytes; anything far larger is not OBS Studio's.
constexpr qint64 kIniReadLimit = 1 << 20;

QString joined(const QString &folder, const QString &rest, PathStyle style)
{
    return withTrailingSeparator(folder, style) + nativeForm(rest, style);
}

QString withoutTrailingSeparator(QString path, PathStyle style)
{
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    // A root keeps its separator: "/" is one character long, and "C:\" is three with a colon
    // second. Without the backslash, "C:" would mean the current folder of that drive.
    while (path.size() > 1 && path.endsWith(separator) &&
           !(style == PathStyle::Windows && path.size() == 3 && path[1] == u':'))
        path.chop(1);
    return path;
}

bool isFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool holdsCollections(const QString &folder)
{
    return !QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty();
}

// Where an entry of global.ini leads. Whether the entry names the scenes
// folder itself or a folder holding basic/scenes is not settled, so both
// are taken: the entry when it holds collections, else its basic/scenes.
QString movedFolderOf(const QString &configFolder, PathStyle style)
{
    QString entry = sceneCollectionsEntry(configFolder);
    if (entry.isEmpty())
        return {};
    entry = nativeForm(entry, style);
    // A relative entry counts from the configuration folder, not from the program's working
    // directory.
    if (QFileInfo(entry).isRelative())
        entry = joined(configFolder, entry, style);
    entry = withoutTrailingSeparator(entry, style);
    const QString nested = joined(entry, QStringLiteral("basic/scenes"), style);
    // An entry with a .json file directly in it wins over its basic/scenes. An existing folder
    // with neither is still returned.
    if (isFolder(entry) && holdsCollections(entry))
        return entry;
    if (isFolder(nested))
        return nested;
    return isFolder(entry) ? entry : QString();
}

bool sameFolder(const QString &a, const QString &b, PathStyle style)
{
    // cleanPath works on the text and resolves no links, so two routes to one folder count as
    // different.
    const QString x = QDir::cleanPath(QDir::fromNativeSeparators(a));
    const QString y = QDir::cleanPath(QDir::fromNativeSeparators(b));
    return x.compare(y, fileNameCase(style)) == 0;
}

} // namespace

QString sceneCollectionsEntry(const QString &configFolder)
{
    // Read by hand, not with QSettings: QSettings takes a backslash for an
    // escape and would turn C:\Users\Bob into C:sersob, while OBS Studio
    // writes paths as they are.
    QFile file(QDir(configFolder).filePath(QStringLiteral("global.ini")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.read(kIniReadLimit));
    // A byte order mark left in front would keep the first line from matching as a section header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    bool inLocations = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Trimming also takes the carriage return of a CR LF line end.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inLocations = line == u"[Locations]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inLocations || equals < 0 || line.left(equals).trimmed() != u"SceneCollections")
            continue;
        QStringView value = line.mid(equals + 1).trimmed();
        // Quotes go only as a pair; the size check keeps a lone quote from counting as both ends.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // The first matching line decides, even when its value is empty.
        return value.toString();
    }
    return {};
}

CollectionFolders existingCollectionFolders(const std::vector<platform::ObsConfigFolder> &configs,
                                            PathStyle style)
{
    CollectionFolders found;
    const auto add = [&](const QString &path, CollectionFolderKind kind) {
        if (!isFolder(path))
            return;
        for (const CollectionFolder &folder : found) {
            if (sameFolder(folder.path, path, style))
                return;
        }
        found.push_back({path, kind});
    };
    for (const platform::ObsConfigFolder &config : configs) {
        const QString configFolder = withoutTrailingSeparator(fromU16(config.path), style);
        const QString own = joined(configFolder, QStringLiteral("basic/scenes"), style);
        const QString moved = movedFolderOf(configFolder, style);
        // An entry that leads back to the configuration's own folder is left to the add below,
        // which labels it Flatpak or Ordinary instead of Moved.
        if (!moved.isEmpty() && !sameFolder(moved, own, style))
            add(moved, CollectionFolderKind::Moved);
        add(own, config.flatpak ? CollectionFolderKind::Flatpak : CollectionFolderKind::Ordinary);
    }
    return found;
}

CollectionFolders findCollectionFolders()
{
    return existingCollectionFolders(platform::obsConfigFolders());
}

QString kindLabel(CollectionFolderKind kind)
{
    switch (kind) {
    case CollectionFolderKind::Flatpak:
        return QStringLiteral("Flatpak");
    case CollectionFolderKind::Moved:
        return QStringLiteral("moved folder");
    case CollectionFolderKind::Ordinary:
        break;
    }
    return {};
}

} // namespace tessary
