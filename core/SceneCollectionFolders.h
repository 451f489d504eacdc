// The folders where OBS Studio keeps this user's scene collections: its own
// basic/scenes in each of its configuration folders, and the folder that
// OBS Studio 31 and later may have moved them to (the [Locations]
// SceneCollections entry of global.ini).
#pragma once

#include "core/PathStyle.h"
#include "platform/Environment.h"

#include <QList>
#include <QString>
#include <vector>

namespace tessary {

enum class CollectionFolderKind
{
    Ordinary, // basic/scenes of OBS Studio's usual configuration folder
    Flatpak,  // basic/scenes of OBS Studio installed as a Flatpak
    Moved,    // where global.ini says the collections were moved to
};

struct CollectionFolder
{
    QString path; // the host's form, no trailing separator
    CollectionFolderKind kind = CollectionFolderKind::Ordinary;

    bool operator==(const CollectionFolder &o) const { return path == o.path && kind == o.kind; }
};

using CollectionFolders = QList<CollectionFolder>;

// The value of [Locations] SceneCollections in configFolder's global.ini,
// as written; empty when the file, the entry or a value is missing.
QString sceneCollectionsEntry(const QString &configFolder);

// The existing collection folders of these configuration folders, in their
// order: for each, the folder its global.ini moved the collections to, which
// is where that OBS Studio reads them, then its own basic/scenes. A folder
// found twice is listed once.
CollectionFolders existingCollectionFolders(const std::vector<platform::ObsConfigFolder> &configs,
                                            PathStyle style = hostPathStyle());

// Those of this user on this host.
CollectionFolders findCollectionFolders();

// The words for a kind in lists: "Flatpak", "moved folder"; empty for the
// ordinary folder.
QString kindLabel(CollectionFolderKind kind);

} // namespace tessary
