#include "migration/FileCopying.h"

#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "migration/MigrationProgress.h"
#include "platform/FileSystem.h"

#include <QFileInfo>

namespace tessary {

bool CopySingleFile(const QString &source, const QString &target, ProgressMeter *meter)
{
    // The copy reports its running count, and once more at its end.
    std::uint64_t bytes = 0;
    platform::CopyProgress progress;
    if (meter) {
        progress = [meter, &bytes](std::uint64_t done) {
            bytes = done;
            meter->fileBytes(done);
            return true;
        };
    }
    const bool copied = platform::copyFile(toU16(source), toU16(target), progress);
    if (meter)
        meter->fileDone(bytes);
    return copied;
}

FolderCopyResult CopyEntireDirectory(QString SourceDir, QString TargetDir, PathStyle style,
                                     MigrationLog &log, ProgressMeter *meter)
{
    log.LogmeMig(QStringLiteral("  Directory copy started"));
    log.LogmeMig(QStringLiteral(" "));
    SourceDir = withTrailingSeparator(SourceDir, style);
    TargetDir = withTrailingSeparator(TargetDir, style);

    // The whole list is taken before the first copy, so files that the copy
    // itself adds (a target inside the source) are not picked up.
    const std::vector<std::u16string> names = platform::listPlainFiles(toU16(SourceDir));
    FolderCopyResult result;
    for (const std::u16string &name : names) {
        const QString source = SourceDir + fromU16(name);
        const QString target = TargetDir + fromU16(name);
        log.LogmeMig(QStringLiteral("     Source ") + source);
        log.LogmeMig(QStringLiteral("     Target ") + target);
        // The copy itself never writes onto its source; asking why only
        // after a failure keeps two look-ups per file out of the way.
        const bool copied = CopySingleFile(source, target, meter);
        if (!copied && isOwnSource(source, target))
            log.LogmeMig(QStringLiteral("     Not copied - the target is the source file itself"));
        if (copied) {
            ++result.copied;
            log.LogmeMig(QStringLiteral("     Copy successful"));
        } else {
            ++result.failed;
            log.LogmeMig(QStringLiteral("     Copy failed"));
        }
        log.LogmeMig(QString());
    }
    log.LogmeMig(QStringLiteral("  Directory copy ended - ") + QString::number(result.copied) +
                 QStringLiteral(" files copied"));
    return result;
}

FolderContents plainFilesOf(const QString &folder)
{
    FolderContents contents;
    const QString base = withTrailingSeparator(folder, hostPathStyle());
    for (const std::u16string &name : platform::listPlainFiles(toU16(folder))) {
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
