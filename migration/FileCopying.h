// Copying one file, and the plain files directly inside one folder, for the
// migration. Paths are in the disk form of the given style.
#pragma once

#include "core/PathStyle.h"
#include "migration/MigrationLog.h"
#include "platform/FileSystem.h"

#include <QSet>
#include <QString>
#include <atomic>

namespace tessary {

class CopiesAhead;
class ProgressMeter;

using platform::ExistingTarget;

// Copies one file. Never shows a system error dialog, never creates folders,
// never writes onto its own source or through a link. An existing target is
// replaced by the complete copy, or with ExistingTarget::Keep left alone
// (the copy fails). True exactly when the file was copied. meter (optional)
// hears the bytes.
bool CopySingleFile(const QString &source, const QString &target, ProgressMeter *meter = nullptr,
                    ExistingTarget existing = ExistingTarget::Replace);

// How a copy into a target folder that may already hold the name ended.
enum class PlacedCopy
{
    Copied,
    SameContentThere, // the target already holds the same bytes: nothing written
    OwnSource,        // the target is the source itself
    NameTaken,        // something else holds the name: nothing written
    Failed,
};

// Copies source to target unless the name is taken; an existing file with
// the same content counts as the copy. Never writes an existing file. A copy
// that ahead (optional) made already is used.
PlacedCopy CopyOrReuse(const QString &source, const QString &target, ProgressMeter *meter = nullptr,
                       CopiesAhead *ahead = nullptr);

struct FolderCopyResult
{
    int copied = 0; // including files whose same content was already there
    int failed = 0;
    bool listed = true;   // false: the folder could not be read
    QString listError;    // the system's reason, when !listed
    bool stopped = false; // a stop was requested before a file
};

struct FolderCopyOptions
{
    // Replace: files of the same name are replaced. Keep: an existing file is
    // never written; the same content counts as copied, any other fails.
    ExistingTarget existing = ExistingTarget::Replace;
    ProgressMeter *meter = nullptr;
    const std::atomic<bool> *stop = nullptr; // looked at before each file
    // With Keep: names whose same content the caller found in TargetDir
    // already; they are kept without a second look.
    const QSet<QString> *sameThere = nullptr;
    // With Keep: threads that copy files ahead of the one being placed; 0
    // copies each file when it comes.
    int copyThreads = 0;
};

// Logs how one file of a folder copy ended and counts it as copied (the same
// content already there counts too) or failed.
void countFolderFile(PlacedCopy placed, MigrationLog &log, FolderCopyResult &result);

// Copies every plain file directly in SourceDir (no subfolders, no hidden or
// system files) into TargetDir, which the caller has created. Every step goes
// to the log, and so does each subfolder that is left out. Unfinished copies
// that killed attempts left in TargetDir are removed first.
FolderCopyResult CopyEntireDirectory(QString SourceDir, QString TargetDir, PathStyle style,
                                     MigrationLog &log, const FolderCopyOptions &options = {});

// The folder's plain files as CopyEntireDirectory would take them, and their
// total size: what the progress bar needs before the copies start.
struct FolderContents
{
    int files = 0;
    quint64 bytes = 0;
};
FolderContents plainFilesOf(const QString &folder);

// The log line that says how many unfinished copies of interrupted attempts
// were removed from a target folder.
QString unfinishedCopiesRemovedLine(int count, const QString &indent);

// The size of a file, 0 when it cannot be read.
quint64 fileSizeOf(const QString &path);

// True when target names source itself (the same name, or the same file on
// disk through another name).
bool isOwnSource(const QString &source, const QString &target);

} // namespace tessary
