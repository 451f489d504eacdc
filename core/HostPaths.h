// The paths a window or command takes from its host: the style in which disk
// paths are spelled and the folders that dialogs start in. The program uses
// the host's own; tests give another style and folders of their own.
#pragma once

#include "core/PathStyle.h"
#include "core/SceneCollectionFolders.h"

#include <QString>

namespace tessary {

struct HostPaths
{
    PathStyle style = hostPathStyle();
    // Where OBS Studio keeps the user's collections when none of
    // collectionFolders exists yet.
    QString sceneCollectionFolder;
    // Where the migration's folder dialog opens.
    QString migrationStartFolder;
    // The user's existing scene collection folders, the usual one first.
    CollectionFolders collectionFolders;

    // The open dialog's start: the first existing collection folder, else
    // sceneCollectionFolder.
    QString openDialogFolder() const;
    // Where a new collection made from loadedFile is saved: the collection
    // folder loadedFile lies in when it lies in one, else openDialogFolder().
    QString saveFolderFor(const QString &loadedFile) const;

    static HostPaths ofThisHost();
};

} // namespace tessary
