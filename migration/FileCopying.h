// Copying one file, and the plain files directly inside one folder, for the
// migration. Paths are in the disk form of the given style.
#pragma once

#include "core/PathStyle.h"
#include "migration/MigrationLog.h"

#include <QString>

namespace tessary {

class ProgressMeter;

// Copies one file, replacing an existing target. Never shows a system error
// dialog, never creates folders, never writes onto its own source. True
// exactly when the file was copied. meter (optional) hears the bytes.
bool CopySingleFile(const QString &source, const QString &target, ProgressMeter *meter = nullptr);

struct FolderCopyResult
{
    int copied = 0;
    int failed = 0;
};

// Copies every plain file directly in SourceDir (no subfolders, no hidden or
// system files) into TargetDir, which the caller has created; files of the
// same name are replaced. Every step goes to the log.
FolderCopyResult CopyEntireDirectory(QString SourceDir, QString TargetDir, PathStyle style,
                                     MigrationLog &log, ProgressMeter *meter = nullptr);

// The folder's plain files as CopyEntireDirectory would take them, and their
// total size: what the progress bar needs before the copies start.
struct FolderContents
{
    int files = 0;
    quint64 bytes = 0;
};
FolderContents plainFilesOf(const QString &folder);

// The size of a file, 0 when it cannot be read.
quint64 fileSizeOf(const QString &path);

// True when target names source itself (the same name, or the same file on
// disk through another name).
bool isOwnSource(const QString &source, const QString &target);

} // namespace tessary
