/*
 * Lists the collection files of the given folders, reading each file's name as it goes, then sorts
 * the gathered entries once, so files from different folders mix by date.
 */
#include "analysis/KnownCollections.h"

#include "analysis/CollectionName.h"
#include "core/PathParts.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace tessary {

QList<KnownCollection> listKnownCollections(const CollectionFolders &folders, PathStyle style)
{
    QList<KnownCollection> found;
    for (const CollectionFolder &folder : folders) {
        // A folder that does not exist yields an empty list and so adds nothing.
        const QFileInfoList files =
            QDir(folder.path)
                .entryInfoList({QStringLiteral("*.json"), QStringLiteral("*.bak")}, QDir::Files,
                               QDir::Name);
        for (const QFileInfo &file : files) {
            KnownCollection entry;
            entry.fileName = file.fileName();
            entry.path = withTrailingSeparator(folder.path, style) + entry.fileName;
            // Any case, as QDir's name filters also ignore case by default.
            entry.backup = entry.fileName.endsWith(QLatin1String(".bak"), Qt::CaseInsensitive);
            entry.folderKind = folder.kind;
            entry.lastChange = file.lastModified();
            const CollectionNameRead read = readCollectionName(file.absoluteFilePath());
            entry.name = read.name;
            entry.problem = read.problem;
            found.push_back(entry);
        }
    }
    // Stable, so files equal in time and name, say copies in two folders, keep the order of the
    // folders.
    std::stable_sort(found.begin(), found.end(),
                     [](const KnownCollection &a, const KnownCollection &b) {
                         if (a.lastChange != b.lastChange)
                             return a.lastChange > b.lastChange;
                         return a.fileName < b.fileName;
                     });
    return found;
}

} // namespace tessary
