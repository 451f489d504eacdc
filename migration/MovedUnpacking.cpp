#include "migration/MovedUnpacking.h"

#include "analysis/CollectionAnalysis.h"
#include "core/NewCollectionNames.h"
#include "migration/BundleArchive.h"

#include <QDir>
#include <QFileInfo>

namespace tessary {

namespace {

bool onDisk(const QString &path)
{
    return QFileInfo::exists(path);
}

} // namespace

QStringList MovedUnpackOutcome::notes() const
{
    QStringList lines;
    for (const QString &link : leftOut)
        lines << QStringLiteral("%1: a link in the archive; not extracted").arg(link);
    lines << system.changed << system.withoutCounterpart << system.installationFiles;
    for (const QString &path : windowsPaths)
        lines << path + QStringLiteral(": points to a Windows path: not available here");
    return lines;
}

MovedUnpackOutcome unpackMovedCollection(const QString &bundleFile, const HeldText &text,
                                         const MovedUnpackSetting &setting)
{
    MovedUnpackOutcome outcome;
    outcome.collectionFile = bundleFile;
    outcome.system = adaptToSystem(text, setting.system, setting.exists ? setting.exists : onDisk);
    outcome.unpacked = unpackCollection(bundleFile, outcome.system.JSONfile,
                                        setting.sceneCollectionFolder, setting.at, setting.style);
    if (setting.system != ObsSystem::Windows)
        outcome.windowsPaths = windowsPathsIn(outcome.unpacked.JSONfile);
    return outcome;
}

bool isBundleArchive(const QString &path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

MovedUnpackOutcome unpackBundleArchive(const QString &archiveFile, const QString &mediaFolder,
                                       const MovedUnpackSetting &setting)
{
    MovedUnpackOutcome outcome;
    const ExtractOutcome inspected = inspectBundleArchive(archiveFile);
    if (!inspected.ok()) {
        outcome.failure = inspected.failure;
        return outcome;
    }
    if (inspected.collections.size() != 1) {
        outcome.failure =
            inspected.collections.isEmpty()
                ? QStringLiteral("%1 holds no scene collection beside its media").arg(archiveFile)
                : QStringLiteral("%1 holds %2 scene collections, not one: %3")
                      .arg(archiveFile)
                      .arg(inspected.collections.size())
                      .arg(inspected.collections.join(QStringLiteral(", ")));
        return outcome;
    }
    const QString collection = inspected.collections.constFirst();
    QString target = mediaFolder;
    if (target.isEmpty()) {
        const QString name = withoutNewCollectionSuffix(QFileInfo(collection).completeBaseName(),
                                                        QStringLiteral("packed"));
        target = QFileInfo(archiveFile).absoluteDir().filePath(name);
    }
    const ExtractOutcome extracted =
        extractBundleArchive(archiveFile, target, mediaFolder.isEmpty());
    if (!extracted.ok()) {
        outcome.failure = extracted.failure;
        return outcome;
    }
    const QString collectionFile =
        QDir::toNativeSeparators(QDir(extracted.folder).filePath(collection));
    const LoadOutcome load = loadCollectionFile(collectionFile);
    if (!load.ok()) {
        outcome.failure = load.failure;
        return outcome;
    }
    outcome = unpackMovedCollection(collectionFile, load.JSONfile, setting);
    outcome.mediaFolder = QDir::toNativeSeparators(extracted.folder);
    outcome.leftOut = extracted.leftOut;
    return outcome;
}

} // namespace tessary
