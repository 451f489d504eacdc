/*
 * Lists a folder with its subfolders as relative names, then copies such a list into another
 * folder. The listing sorts entries into folders, files and skipped ones; the copy creates the
 * folders first, then places the files in list order, helped by a pool that copies ahead. No
 * existing file is replaced here, whatever options.existing says.
 */
#include "migration/FolderTreeCopy.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "migration/CopiesAhead.h"
#include "migration/MigrationProgress.h"
#include "platform/FileSystem.h"
#include "platform/TreeWalk.h"

namespace tessary {

FolderTree listFolderTree(const QString &root, const QString &leaveOut)
{
    FolderTree tree;
    const QString base = withTrailingSeparator(root, hostPathStyle());
    QStringList leftOut; // relative folders, ending with a separator
    const platform::TreeWalkCounts counts =
        platform::walkTree(toU16(base), [&](const platform::TreeEntry &entry) {
            // Cutting off the root leaves the relative part: with base "/v/set/" (7 characters),
            // "/v/set/img/" becomes "img/", and the entry "a.png" in it "img/a.png".
            const QString folder = fromU16(entry.folder).mid(base.size());
            // The walk still hands over what lies below a left-out folder, so those entries are
            // dropped by prefix. This relies on the folder itself coming before its contents. The
            // separator at the end keeps "img/" from also matching "img2/".
            for (const QString &out : leftOut) {
                if (folder.startsWith(out))
                    return true;
            }
            const QString relative = folder + fromU16(entry.name);
            const std::u16string full = entry.folder + entry.name;
            switch (platform::pathKind(full)) {
            case platform::PathKind::Folder:
                if (!leaveOut.isEmpty() && platform::sameFile(full, toU16(leaveOut)))
                    leftOut << withTrailingSeparator(relative, hostPathStyle());
                else
                    tree.folders << relative;
                break;
            case platform::PathKind::File:
                tree.files << relative;
                tree.bytes += fileSizeOf(fromU16(full));
                break;
            // An entry that vanished after the walk saw it ends up here too, so the log names it
            // later.
            case platform::PathKind::Missing:
            case platform::PathKind::Other:
                tree.skipped << relative;
                break;
            }
            return true;
        });
    tree.listed = counts.folders > 0;
    return tree;
}

FolderCopyResult CopyFolderTree(const QString &SourceDir, const QString &TargetDir,
                                const FolderTree &tree, PathStyle style, MigrationLog &log,
                                const FolderCopyOptions &options)
{
    log.LogmeMig(QStringLiteral("  Directory copy started"));
    log.LogmeMig(kSeparatorLine);
    const QString source = withTrailingSeparator(SourceDir, style);
    const QString target = withTrailingSeparator(TargetDir, style);
    FolderCopyResult result;
    result.listed = tree.listed;

    // Leftovers of a killed attempt go from every folder this copy writes into.
    int leftovers = 0;
    // Folders are created even when no file goes into them, so empty ones are kept. Creation and
    // clean-up must both be over before the pool starts: its copies wait in these folders,
    // possibly under partial names that the clean-up would remove.
    platform::createFolderPath(toU16(target));
    leftovers += platform::removePartialCopies(toU16(target));
    for (const QString &folder : tree.folders) {
        platform::createFolderPath(toU16(target + folder));
        leftovers += platform::removePartialCopies(toU16(target + folder));
    }
    if (leftovers > 0)
        log.LogmeMig(unfinishedCopiesRemovedLine(leftovers, QStringLiteral("     ")));
    for (const QString &name : tree.skipped)
        log.LogmeMig(QStringLiteral("     Not copied - a link or a special file: ") + source +
                     name);
    // Never replacing, so the copies can be made ahead and take their names
    // in order, as the files come.
    CopiesAhead ahead(options.stop, options.copyThreads);
    for (const QString &name : tree.files) {
        // Names in sameThere are relative to the root, as in tree.files. The queue must follow the
        // order of the loop below, because placing a file drops the earlier queued copies nobody
        // asked for.
        if (!options.sameThere || !options.sameThere->contains(name))
            ahead.add(source + name, target + name);
    }
    ahead.start();
    for (const QString &name : tree.files) {
        if (options.stop && options.stop->load()) {
            result.stopped = true;
            // Copies still waiting in the pool are removed when ahead is destroyed.
            break;
        }
        log.LogmeMig(QStringLiteral("     Source ") + source + name);
        log.LogmeMig(QStringLiteral("     Target ") + target + name);
        PlacedCopy placed = PlacedCopy::Failed;
        if (options.sameThere && options.sameThere->contains(name)) {
            placed = PlacedCopy::SameContentThere;
            // Nothing is copied, but the meter gets the full size, since tree.bytes includes this
            // file.
            if (options.meter)
                options.meter->fileDone(fileSizeOf(source + name));
        } else {
            placed = CopyOrReuse(source + name, target + name, options.meter, &ahead);
        }
        countFolderFile(placed, log, result);
        log.LogmeMig(QString());
    }
    log.LogmeMig(QStringLiteral("  Directory copy ended - ") + QString::number(result.copied) +
                 QStringLiteral(" files copied"));
    return result;
}

} // namespace tessary
