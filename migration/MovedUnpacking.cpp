/*
 * Turns a moved bundle into a collection usable on this computer. An archive is inspected,
 * extracted and loaded, and its text then takes the same way as that of a bundle folder: adapted
 * to this system's source kinds first, unpacked second, searched for leftover Windows paths last.
 * Each step that fails ends the work with a reason in the outcome, and an extraction whose
 * collection was not saved is removed again.
 */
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

// name as one plain folder name, or empty when nothing of it is usable.
QString plainFolderName(QString name)
{
    // Replacing comes before trimming, and trimming repeats until the end is clean: "My:Show. "
    // becomes "My_Show. " and then "My_Show", while ".." shrinks to nothing and makes the caller
    // choose another name.
    for (QChar &c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u'_';
    }
    // Windows drops dots and spaces at a name's end; ".." and "." lead elsewhere.
    while (!name.isEmpty() && (name.endsWith(u'.') || name.endsWith(u' ')))
        name.chop(1);
    while (!name.isEmpty() && name.startsWith(u' '))
        name.remove(0, 1);
    return name;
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
    // Unpacking gets the adapted text, not the one passed in, so the saved collection carries the
    // new kinds.
    outcome.unpacked = unpackCollection(bundleFile, outcome.system.JSONfile,
                                        setting.sceneCollectionFolder, setting.at, setting.style);
    // Searched after unpacking, so the list reflects the paths the collection ends up with.
    if (setting.system != ObsSystem::Windows)
        outcome.windowsPaths = windowsPathsIn(outcome.unpacked.JSONfile);
    return outcome;
}

QString extractionFolderName(const QString &collectionEntry, const QString &archiveFile)
{
    QString name = collectionEntry;
    // The extension goes first because the packed suffix stands before it.
    if (name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        name.chop(5);
    name = plainFolderName(withoutNewCollectionSuffix(name, QStringLiteral("packed")));
    // completeBaseName() drops the last extension alone: "Show.v2.zip" gives "Show.v2".
    if (name.isEmpty())
        name = plainFolderName(QFileInfo(archiveFile).completeBaseName());
    return name.isEmpty() ? QStringLiteral("bundle") : name;
}

bool isBundleArchive(const QString &path)
{
    return path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive);
}

MovedUnpackOutcome unpackBundleArchive(const QString &archiveFile, const QString &mediaFolder,
                                       const MovedUnpackSetting &setting)
{
    MovedUnpackOutcome outcome;
    // Inspecting first means that an unreadable archive, or one with the wrong number of
    // collections, ends here before anything is extracted.
    const ExtractOutcome inspected = inspectBundleArchive(archiveFile);
    if (!inspected.ok()) {
        outcome.failure = inspected.failure;
        outcome.unreadable = inspected.unreadable;
        return outcome;
    }
    // Several collections are a failure but not "unreadable": the archive can be read, yet nothing
    // says which one is meant.
    if (inspected.collections.size() != 1) {
        // An empty archive, or one of files alone, is no packed collection.
        outcome.unreadable = inspected.collections.isEmpty();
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
    // Directly beside the archive, whatever the names it holds.
    if (target.isEmpty())
        target = QFileInfo(archiveFile)
                     .absoluteDir()
                     .filePath(extractionFolderName(collection, archiveFile));
    // The last argument is true for a name derived here and false for a folder the caller chose.
    // From here on extracted.folder counts, not target, since a taken name gets a number.
    const ExtractOutcome extracted =
        extractBundleArchive(archiveFile, target, mediaFolder.isEmpty());
    if (!extracted.ok()) {
        outcome.failure = extracted.failure;
        outcome.unreadable = extracted.unreadable;
        return outcome;
    }
    const QString collectionFile =
        QDir::toNativeSeparators(QDir(extracted.folder).filePath(collection));
    const LoadOutcome load = loadCollectionFile(collectionFile);
    if (load.ok()) {
        // This replaces the whole outcome, so the archive's own fields must be filled in after it.
        outcome = unpackMovedCollection(collectionFile, load.JSONfile, setting);
        outcome.mediaFolder = QDir::toNativeSeparators(extracted.folder);
        outcome.leftOut = extracted.leftOut;
    } else {
        outcome.failure = load.failure;
        outcome.unreadable = true;
    }
    // Media without a collection that names them are of no use: an unpacking
    // that saved nothing leaves nothing behind.
    if (!outcome.unpacked.saved) {
        // Reached after a failed load as well as a failed save; the cleared mediaFolder keeps the
        // outcome from naming a folder that is gone.
        QDir(extracted.folder).removeRecursively();
        outcome.mediaFolder.clear();
    }
    return outcome;
}

} // namespace tessary
