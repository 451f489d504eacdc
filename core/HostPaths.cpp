/*
 * Picks the folder a dialog starts in from the collection folders found on the host, and falls
 * back to one fixed folder when that list is empty.
 */
#include "core/HostPaths.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "platform/Environment.h"

namespace tessary {

QString HostPaths::openDialogFolder() const
{
    return collectionFolders.isEmpty() ? sceneCollectionFolder : collectionFolders.front().path;
}

QString HostPaths::saveFolderFor(const QString &loadedFile) const
{
    const QString folder = folderPart(loadedFile, style);
    for (const CollectionFolder &known : collectionFolders) {
        // folderPart keeps its final separator, so the known folder needs one too. A file in a
        // subfolder does not match.
        if (withTrailingSeparator(known.path, style).compare(folder, fileNameCase(style)) == 0)
            return known.path;
    }
    return openDialogFolder();
}

HostPaths HostPaths::ofThisHost()
{
    HostPaths paths;
    paths.sceneCollectionFolder = fromU16(platform::sceneCollectionFolder());
    paths.migrationStartFolder = fromU16(platform::migrationStartFolder());
    paths.collectionFolders = findCollectionFolders();
    return paths;
}

} // namespace tessary
