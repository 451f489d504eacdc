/*
 * Prepares the settings of an unpacking, starts it for a loaded collection or an archive, and puts
 * its outcome into words. A MovedUnpackOutcome has two layers: a failure of its own, and the inner
 * unpacked outcome with its failure, saved flag and saveError. unpackFailure ranks these, and
 * unpackStatus relies on its empty answer; unpackLog looks at the layers itself, so that it can
 * still list what was done before a failure.
 */
#include "flows/UnpackFlow.h"

#include "core/PathParts.h"
#include "migration/SourceKinds.h"

namespace tessary {

MovedUnpackSetting unpackSettingFor(const QString &collectionFile, const HostPaths &paths,
                                    const platform::Clock &clock)
{
    MovedUnpackSetting setting;
    // Chosen from the given file's path, which for unpackArchive is the archive itself.
    setting.sceneCollectionFolder = paths.saveFolderFor(collectionFile);
    setting.at = clock.now();
    setting.style = paths.style;
    setting.system = obsSystemFor(paths.style);
    return setting;
}

QString unpackFailure(const MovedUnpackOutcome &moved)
{
    // The outer failure comes first: the fields of unpacked are consulted only when it is empty.
    if (!moved.failure.isEmpty())
        return moved.failure;
    if (!moved.unpacked.ok())
        return moved.unpacked.failure;
    if (moved.unpacked.saved)
        return {};
    // Not saved, yet without a saveError, is taken to mean that there was no path to unpack.
    if (moved.unpacked.saveError.isEmpty())
        return QObject::tr("Nothing to unpack: no path of this collection starts with \"./\"");
    return QObject::tr("The unpacked collection could not be saved: %1")
        .arg(moved.unpacked.saveError);
}

QStringList unpackLog(const MovedUnpackOutcome &moved, PathStyle style)
{
    QStringList lines;
    if (!moved.mediaFolder.isEmpty())
        lines << QStringLiteral("Extracted into ") + moved.mediaFolder;
    const UnpackOutcome &unpacked = moved.unpacked;
    // The line for the extracted folder is already added, so a failed unpacking still names it.
    if (!moved.failure.isEmpty() || !unpacked.ok())
        return lines;
    for (const QString &value : unpacked.leftAsIs)
        lines << QStringLiteral("left as it is, it would lead outside the bundle: ") + value;
    lines << moved.notes();
    lines << QStringLiteral("%1 paths now name files inside %2")
                 .arg(unpacked.resolved.size())
                 .arg(folderPart(moved.collectionFile, style));
    // A failed save with resolved paths adds no line here; its reason comes from unpackFailure.
    if (unpacked.resolved.isEmpty())
        lines << QStringLiteral("Nothing to unpack; no collection saved");
    else if (unpacked.saved)
        lines << QStringLiteral("Saved the unpacked collection as ") + unpacked.newFilePath;
    return lines;
}

UnpackStatus unpackStatus(const MovedUnpackOutcome &moved, PathStyle style)
{
    // Past this check the collection was saved, so newFilePath can be named below.
    if (!unpackFailure(moved).isEmpty())
        return {};
    const UnpackOutcome &unpacked = moved.unpacked;
    QStringList notes{QObject::tr("unpacked and saved as new collection %1 (the Log tab says what "
                                  "changed)")
                          .arg(lastPart(unpacked.newFilePath, style))};
    if (!moved.mediaFolder.isEmpty())
        notes << QObject::tr("media extracted into %1").arg(moved.mediaFolder);
    if (!unpacked.leftAsIs.isEmpty())
        notes << QObject::tr("left as they are, leading outside the bundle: %1")
                     .arg(unpacked.leftAsIs.join(QStringLiteral(", ")));
    if (!moved.notes().isEmpty())
        notes << moved.notes().join(QStringLiteral("; "));
    return {notes.join(QStringLiteral(" - ")),
            QObject::tr("In %1").arg(folderPart(unpacked.newFilePath, style))};
}

MovedUnpackOutcome unpackLoaded(const LoadedCollection &loaded, const HostPaths &paths,
                                const platform::Clock &clock)
{
    return unpackMovedCollection(loaded.path(), loaded.text(),
                                 unpackSettingFor(loaded.path(), paths, clock));
}

MovedUnpackOutcome unpackArchive(const QString &archiveFile, const QString &mediaFolder,
                                 const HostPaths &paths, const platform::Clock &clock)
{
    return unpackBundleArchive(archiveFile, mediaFolder,
                               unpackSettingFor(archiveFile, paths, clock));
}

} // namespace tessary
