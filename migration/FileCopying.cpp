#include "migration/FileCopying.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "migration/CopiesAhead.h"
#include "migration/MigrationProgress.h"

#include <QFileInfo>

namespace tessary {

namespace {

// The empty message that ends each file of a folder copy.
const QString kFileTrailer;

// Copies one file while meter (optional) hears the running count; bytes
// gets the count heard last.
bool copyHeard(const QString &source, const QString &target, ProgressMeter *meter,
               ExistingTarget existing, std::uint64_t &bytes)
{
    // The copy reports its running count, and once more at its end; a stop
    // requested meanwhile cancels it.
    platform::CopyProgress progress;
    if (meter) {
        progress = [meter, &bytes](std::uint64_t done) {
            bytes = done;
            meter->fileBytes(done);
            return !meter->stopRequested();
        };
    }
    return platform::copyFile(toU16(source), toU16(target), progress, existing);
}

} // namespace

bool CopySingleFile(const QString &source, const QString &target, ProgressMeter *meter,
                    ExistingTarget existing)
{
    std::uint64_t bytes = 0;
    const bool copied = copyHeard(source, target, meter, existing, bytes);
    if (meter)
        meter->fileDone(bytes);
    return copied;
}

PlacedCopy CopyOrReuse(const QString &source, const QString &target, ProgressMeter *meter,
                       CopiesAhead *ahead)
{
    // What already holds the target's name.
    const auto heldBy = [&] {
        if (source == target)
            return PlacedCopy::OwnSource;
        const std::u16string targetName = toU16(target);
        if (platform::pathKind(targetName) != platform::PathKind::File)
            return isOwnSource(source, target) ? PlacedCopy::OwnSource : PlacedCopy::NameTaken;
        switch (platform::compareFiles(toU16(source), targetName)) {
        case platform::Likeness::SameFile:
            return PlacedCopy::OwnSource;
        case platform::Likeness::SameContent:
            return PlacedCopy::SameContentThere;
        case platform::Likeness::Different:
            break;
        }
        return PlacedCopy::NameTaken;
    };
    // The copy never writes onto an existing name, so it is simply tried:
    // only when it fails is the name looked at, which spares the many copies
    // into a free name a look each.
    std::uint64_t bytes = 0;
    const CopiesAhead::Placed early = ahead && source != target
                                          ? ahead->place(source, target, meter, bytes)
                                          : CopiesAhead::Placed::NotAhead;
    if (early == CopiesAhead::Placed::Copied ||
        (early == CopiesAhead::Placed::NotAhead && source != target &&
         copyHeard(source, target, meter, ExistingTarget::Keep, bytes))) {
        if (meter)
            meter->fileDone(bytes);
        return PlacedCopy::Copied;
    }
    if (early == CopiesAhead::Placed::Stopped ||
        platform::pathKind(toU16(target)) == platform::PathKind::Missing) {
        if (meter)
            meter->fileDone(bytes);
        return PlacedCopy::Failed;
    }
    const PlacedCopy placed = heldBy();
    if (meter)
        meter->fileDone(placed == PlacedCopy::SameContentThere ? fileSizeOf(target) : 0);
    return placed;
}

void countFolderFile(PlacedCopy placed, MigrationLog &log, FolderCopyResult &result)
{
    switch (placed) {
    case PlacedCopy::Copied:
        log.LogmeMig(QStringLiteral("     Copy successful"));
        break;
    case PlacedCopy::SameContentThere:
        log.LogmeMig(QStringLiteral("     The same file is already in the target folder - "
                                    "not copied again"));
        break;
    case PlacedCopy::OwnSource:
        log.LogmeMig(QStringLiteral("     Not copied - the target is the source file itself"));
        break;
    case PlacedCopy::NameTaken:
        log.LogmeMig(QStringLiteral("     Not copied - another file of this name is already "
                                    "in the target folder"));
        break;
    case PlacedCopy::Failed:
        break;
    }
    if (placed == PlacedCopy::Copied || placed == PlacedCopy::SameContentThere) {
        ++result.copied;
    } else {
        ++result.failed;
        log.LogmeMig(QStringLiteral("     Copy failed"));
    }
}

FolderCopyResult CopyEntireDirectory(QString SourceDir, QString TargetDir, PathStyle style,
                                     MigrationLog &log, const FolderCopyOptions &options)
{
    log.LogmeMig(QStringLiteral("  Directory copy started"));
    log.LogmeMig(kSeparatorLine);
    SourceDir = withTrailingSeparator(SourceDir, style);
    TargetDir = withTrailingSeparator(TargetDir, style);

    // The whole list is taken before the first copy, so files that the copy
    // itself adds (a target inside the source) are not picked up.
    const platform::FolderListing listing = platform::listPlainFiles(toU16(SourceDir));
    FolderCopyResult result;
    result.listed = listing.ok;
    result.listError = fromU16(listing.error);
    const int leftovers = platform::removePartialCopies(toU16(TargetDir));
    if (leftovers > 0)
        log.LogmeMig(unfinishedCopiesRemovedLine(leftovers, QStringLiteral("     ")));
    // Only copies that never replace can be made ahead: they take their
    // names in order, as the files come.
    CopiesAhead ahead(options.stop, options.copyThreads);
    if (options.existing == ExistingTarget::Keep) {
        for (const std::u16string &name : listing.names) {
            if (!options.sameThere || !options.sameThere->contains(fromU16(name)))
                ahead.add(SourceDir + fromU16(name), TargetDir + fromU16(name));
        }
        ahead.start();
    }
    for (const std::u16string &name : listing.names) {
        if (options.stop && options.stop->load()) {
            result.stopped = true;
            break;
        }
        const QString source = SourceDir + fromU16(name);
        const QString target = TargetDir + fromU16(name);
        log.LogmeMig(QStringLiteral("     Source ") + source);
        log.LogmeMig(QStringLiteral("     Target ") + target);
        PlacedCopy placed = PlacedCopy::Failed;
        if (options.existing == ExistingTarget::Keep && options.sameThere &&
            options.sameThere->contains(fromU16(name))) {
            placed = PlacedCopy::SameContentThere;
            if (options.meter)
                options.meter->fileDone(fileSizeOf(source));
        } else if (options.existing == ExistingTarget::Keep) {
            placed = CopyOrReuse(source, target, options.meter, &ahead);
        } else if (CopySingleFile(source, target, options.meter)) {
            placed = PlacedCopy::Copied;
        } else if (isOwnSource(source, target)) {
            // The copy itself never writes onto its source; asking why only
            // after a failure keeps two look-ups per file out of the way.
            placed = PlacedCopy::OwnSource;
        }
        if (placed == PlacedCopy::Failed && options.stop && options.stop->load()) {
            // Cut short by the stop: the file was not copied, nor did it fail.
            log.LogmeMig(kFileTrailer);
            result.stopped = true;
            break;
        }
        countFolderFile(placed, log, result);
        log.LogmeMig(kFileTrailer);
    }
    // Only the files directly in the folder are copied: what is left out is
    // said where it happens.
    for (const std::u16string &name : listing.subfolders)
        log.LogmeMig(QStringLiteral("     Subfolder not copied: ") + SourceDir + fromU16(name));
    log.LogmeMig(QStringLiteral("  Directory copy ended - ") + QString::number(result.copied) +
                 QStringLiteral(" files copied"));
    return result;
}

QString unfinishedCopiesRemovedLine(int count, const QString &indent)
{
    return indent +
           (count == 1 ? QStringLiteral("Removed 1 unfinished copy left by an interrupted attempt")
                       : QStringLiteral("Removed %1 unfinished copies left by an interrupted "
                                        "attempt")
                             .arg(count));
}

FolderContents plainFilesOf(const QString &folder)
{
    FolderContents contents;
    const QString base = withTrailingSeparator(folder, hostPathStyle());
    for (const std::u16string &name : platform::listPlainFiles(toU16(folder)).names) {
        ++contents.files;
        contents.bytes += fileSizeOf(base + fromU16(name));
    }
    return contents;
}

quint64 fileSizeOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? quint64(info.size()) : 0;
}

bool isOwnSource(const QString &source, const QString &target)
{
    return source == target || platform::sameFile(toU16(source), toU16(target));
}

} // namespace tessary
