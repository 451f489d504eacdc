// The scene collections in the user's collection folders, as the start page
// lists them: by the name OBS Studio shows, newest first.
#pragma once

#include "core/PathStyle.h"
#include "core/SceneCollectionFolders.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tessary {

struct KnownCollection
{
    QString path;        // the host's form
    QString fileName;    // without the folder
    QString name;        // the collection's "name"; empty when problem says why
    QString problem;     // why the name could not be read; empty when it was
    bool backup = false; // a ".bak" backup copy
    CollectionFolderKind folderKind = CollectionFolderKind::Ordinary;
    QDateTime lastChange;

    bool readable() const { return problem.isEmpty(); }
};

// Every ".json" and ".bak" file directly in the folders, each with its name
// read, newest change first (then by file name). A file whose name cannot be
// read is listed with the problem, not left out.
QList<KnownCollection> listKnownCollections(const CollectionFolders &folders,
                                            PathStyle style = hostPathStyle());

} // namespace tessary
