// Copying a folder with everything below it, for a page or a script that
// moves with the folder it sits in. Links are neither followed nor copied, so
// nothing outside the folder comes along. Paths are in the host's disk form.
#pragma once

#include "core/PathStyle.h"
#include "migration/FileCopying.h"
#include "migration/MigrationLog.h"

#include <QString>
#include <QStringList>

namespace tessary {

// What a folder holds, every path relative to it with the host's separators,
// listed completely before anything is copied.
struct FolderTree
{
    QStringList folders; // parents before their subfolders
    QStringList files;   // plain files
    QStringList skipped; // links, devices, pipes: not copied
    quint64 bytes = 0;   // the files' total size
    bool listed = true;  // false: the folder itself could not be read
};

// Lists root and its subfolders. leaveOut, when it lies inside root (the
// target folder of the copy), is left out with everything in it.
FolderTree listFolderTree(const QString &root, const QString &leaveOut = {});

// Copies tree from SourceDir into TargetDir (created here, with its
// subfolders). An existing file is never written: the same content counts as
// copied, any other fails. Every step goes to the log, as for a flat folder.
FolderCopyResult CopyFolderTree(const QString &SourceDir, const QString &TargetDir,
                                const FolderTree &tree, PathStyle style, MigrationLog &log,
                                const FolderCopyOptions &options = {});

} // namespace tessary
