#include "migration/MigrationCommand.h"

#include "analysis/JsonStringRewriter.h"
#include "analysis/KeptInPlace.h"
#include "analysis/ReferenceLiterals.h"
#include "core/AppInfo.h"
#include "core/NewCollectionNames.h"
#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "migration/CopiesAhead.h"
#include "migration/FileCopying.h"
#include "migration/FolderTreeCopy.h"
#include "migration/TargetNames.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>

namespace tessary {

namespace {

// The closing line of an attempt that saves nothing.
QString failedLine(const QString &why)
{
    return QStringLiteral("  Migration failed - ") + why + QStringLiteral(" - no file saved");
}

// The folder a path lies in, without a separator at its end.
QString folderOf(const QString &path, PathStyle style)
{
    QString folder = folderPart(path, style);
    while (folder.size() > 1 &&
           (folder.endsWith(u'/') || (style == PathStyle::Windows && folder.endsWith(u'\\'))))
        folder.chop(1);
    return folder;
}

// A row that stays where it is, whatever its mark says for files of OBS
// Studio's own installation.
bool isKept(const TSource &row)
{
    return row.Kept == KeptReason::PartOfObs ||
           (row.Kept != KeptReason::None && row.ExludeFromMigration);
}

// A row whose file or folder the attempt copies.
bool isCopied(const TSource &row)
{
    return !isKept(row) && !row.ExludeFromMigration && (row.Valid || row.BlocksWhenMissing);
}

// True when path lies directly in targetFolder already (under its own name).
bool liesIn(const QString &targetFolder, const QString &path, PathStyle style)
{
    const QString name = nameInTarget(path, style);
    // The name in the target folder is looked at first: it is mostly free,
    // and then the path itself needs no look at all.
    return !leadsOutside(name) && isOwnSource(targetFolder + name, path);
}

// What the progress bar needs to know before the first copy. What is used
// where it is counts as one file with no bytes. isFolder gets what each
// copied path was found to be, so the copy need not look again; freeNames
// gets the names in the target folder that copies would take and that
// nothing has yet, so that choosing them needs no second look either.
// targetEmpty: the target folder holds nothing, so every name in it is free
// without a look of its own.
void countWork(const Catalogue &catalogue, const QHash<QString, FolderTree> &trees,
               const QString &targetFolder, bool targetEmpty, PathStyle style, ProgressMeter &meter,
               QHash<QString, bool> &isFolder, QSet<QString> &freeNames)
{
    int files = 0;
    quint64 bytes = 0;
    QSet<QString> counted;
    for (int row = 1; row <= catalogue.SourceCount(); ++row) {
        const TSource &source = catalogue.SourceList[row];
        if (!isCopied(source))
            continue;
        const QString folder = folderOf(source.Filename, style);
        if (source.MovesWithFolder) {
            if (liesIn(targetFolder, source.Filename, style) ||
                liesIn(targetFolder, folder, style)) {
                ++files;
            } else if (!counted.contains(folder)) {
                counted.insert(folder);
                const FolderTree &tree = trees[folder];
                files += int(tree.files.size());
                bytes += tree.bytes;
            }
            continue;
        }
        // Nothing under the name in the target folder (not even a link):
        // the path cannot lie there, and the name is free.
        const QString name = nameInTarget(source.Filename, style);
        const QString there = targetFolder + name;
        const bool free =
            !leadsOutside(name) && there != source.Filename &&
            (targetEmpty || platform::pathKind(toU16(there)) == platform::PathKind::Missing);
        if (free)
            freeNames.insert(there);
        else if (liesIn(targetFolder, source.Filename, style)) {
            ++files;
            continue;
        }
        // One look gives both what the path is and its size.
        const QFileInfo info(source.Filename);
        if (!source.Filename.isEmpty() && info.isDir()) {
            isFolder.insert(source.Filename, true);
            const FolderContents contents = plainFilesOf(source.Filename);
            files += contents.files;
            bytes += contents.bytes;
        } else {
            isFolder.insert(source.Filename, false);
            ++files;
            bytes += info.isFile() ? quint64(info.size()) : 0;
        }
    }
    meter.setTotals(files, bytes);
}

const QString kBundleMedia = QStringLiteral("media");
const QString kEncodingCannotBeKept = QStringLiteral("the file's text encoding cannot be kept");

} // namespace

bool everyMovableRowExcluded(const Catalogue &catalogue)
{
    bool any = false;
    for (const TSource &row : catalogue.SourceList) {
        if (row.Kept != KeptReason::None)
            continue; // stays where it is whatever its mark says
        if (!row.ExludeFromMigration)
            return false;
        any = true;
    }
    return any;
}

QString migrationSuffixFor(const platform::LocalDateTime &at)
{
    return newCollectionSuffix(QStringLiteral("migrated"), at);
}

MigrationCommand::MigrationCommand(MigrationInputs inputs, MigrationLog &log,
                                   const platform::Clock &clock)
    : m_in(std::move(inputs)), m_log(log), m_clock(clock)
{}

MigrationOutcome MigrationCommand::unchangedOutcome() const
{
    MigrationOutcome outcome;
    outcome.JSONfile = m_in.JSONfile;
    outcome.result = m_refusal;
    return outcome;
}

QStringList MigrationCommand::encodingRefusal() const
{
    const TextEncoding encoding = m_in.JSONfile.encoding();
    const bool marked = encoding != TextEncoding::Ansi && encoding != TextEncoding::Utf8;
    return {marked ? QStringLiteral("  The loaded file holds bytes that are no text in the "
                                    "encoding its byte-order mark names, so it cannot be written "
                                    "back unchanged")
                   : QStringLiteral("  The loaded file is neither UTF-8 nor text in the system's "
                                    "code page, so it cannot be written back unchanged"),
            failedLine(kEncodingCannotBeKept)};
}

std::optional<MigrationPlan> MigrationCommand::prepare(MigrationQuestions &questions)
{
    log(kApplicationTitle + QStringLiteral(" migration log for read only scene collection ") +
        m_in.loadedFilePath);

    // Excluded rows count too: a missing item keeps the migration from
    // starting. A missing file of the later kinds keeps its path instead.
    if (m_in.catalogue.BlockingErrorCount() > 0) {
        log(QStringLiteral("OBS Scene contains invalid links - migration not started"));
        log(QStringLiteral("  ") + kWayPastMissingItems);
        return std::nullopt;
    }
    // Refused before any question: the new file could not be written without
    // changing bytes of the loaded one that no path or name touches.
    if (!m_in.JSONfile.keepable()) {
        for (const QString &line : encodingRefusal())
            log(line);
        m_refusal = MigrationResult::Failed;
        return std::nullopt;
    }

    // Every row that could move is excluded: the new collection would only
    // point at the files where they are. Asked, not assumed.
    if (everyMovableRowExcluded(m_in.catalogue) &&
        !questions.confirm(QStringLiteral("Every item is excluded, so no file will be copied. "
                                          "Save a new collection that uses the files where they "
                                          "are?"))) {
        log(QStringLiteral("Every item excluded - migration cancelled"));
        return std::nullopt;
    }

    const QString chosen =
        m_in.pack && !m_in.archiveFile.isEmpty()
            ? archiveWorkFolder()
            : questions.chooseTargetFolder(
                  m_in.pack ? QStringLiteral("Select the folder for the packed scene collection")
                            : QStringLiteral("Select target directory fot the migration"),
                  m_in.folderDialogStart);
    if (chosen.isEmpty()) {
        log(QStringLiteral("No target directory selected - migration cancelled"));
        return std::nullopt;
    }

    MigrationPlan plan;
    if (m_in.pack) {
        // The bundle holds the collection; its media lie in "media" inside it.
        plan.saveFolder = withTrailingSeparator(chosen, m_in.style);
        plan.targetFolder = withTrailingSeparator(plan.saveFolder + kBundleMedia, m_in.style);
    } else {
        plan.saveFolder = m_in.sceneCollectionFolder;
        plan.targetFolder = withTrailingSeparator(chosen, m_in.style);
    }
    const QString &target = plan.targetFolder;
    log(QStringLiteral("The new folder for this scene collection's OBS media files is: ") + target);
    log(QStringLiteral("Please note: source types \"VLC_source\" and \"slideshow\" can have entire "
                       "diretories in their playlist"));
    log(QStringLiteral("So, if we encounter a directory - e.g. "
                       "\"c:\\anyuser\\anypath\\myslideshow\" it will be created in the new "
                       "target folder as ") +
        target + QStringLiteral("myslideshow"));
    log(QStringLiteral("any other file will be copied to ") + target);
    platform::createFolderPath(toU16(target));
    log(kSeparatorLine);

    plan.migrationSuffix = m_in.pack ? newCollectionSuffix(QStringLiteral("packed"), m_clock.now())
                                     : migrationSuffixFor(m_clock.now());
    // The loaded file's path may come as Qt spells it, with slashes on
    // Windows too, which a Windows-style name does not split at.
    const QString loaded = nativeForm(m_in.loadedFilePath, m_in.style);
    plan.newBaseName =
        lastPart(ExtractPureFilename(loaded, m_in.style), m_in.style) + plan.migrationSuffix;

    if (!questions.confirm(QStringLiteral("It is recommended that you check the log of this "
                                          "migration attempt carefully and make sure there are "
                                          "no errors. Ok?"))) {
        log(QStringLiteral("User cancelled migration process"));
        return std::nullopt;
    }
    if (!questions.confirm(QStringLiteral("The name for the new scene collection will be: \"") +
                           plan.newBaseName +
                           QStringLiteral("\". You can rename it later in OBS. Ok?"))) {
        log(QStringLiteral("File name not confirmed - migration process cancelled"));
        return std::nullopt;
    }

    log(QStringLiteral("Renaming OBS files / scene collections is tricky e.g. with letters like "
                       "\u00f6, \u00e4, \u00fc or \". We will hence just append \"(migrated)\" "
                       "and a time stamp"));
    log(QStringLiteral("So for the moment the new name for the scene collection is: ") +
        plan.newBaseName);
    log(QStringLiteral("You an rename it later in OBS"));
    log(QStringLiteral("IMPORTANT: The original scene collection will not be modified in any way "
                       "- we work with a copy of it and only save that copy to ") +
        plan.newBaseName +
        QStringLiteral(" if all copying and source path renaming was successful"));
    log(kSeparatorLine);
    log(QStringLiteral("Starting file copies..."));
    log(kSeparatorLine);
    return plan;
}

struct MigrationCommand::Attempt
{
    Attempt(const MigrationPlan &plan, const MigrationInputs &in, const ProgressReport &progress,
            const std::atomic<bool> &stop)
        : plan(plan), text(in.JSONfile.text(), in.JSONfile.form()), meter(progress),
          names(plan.targetFolder, in.style), ahead(&stop, in.copyThreads)
    {
        outcome.targetFolder = plan.targetFolder;
    }

    const MigrationPlan &plan;
    JsonStringRewriter text;
    ProgressMeter meter;
    TargetNames names;
    QSet<QString> placed;             // file targets that this attempt copied or found in place
    QHash<QString, FolderTree> trees; // the folders that pages and scripts move with
    QHash<QString, bool> isFolder;    // what each copied path was when counted
    CopiesAhead ahead;                // the single files' copies, made ahead
    MigrationOutcome outcome;
};

QString MigrationCommand::shown(const QString &inText) const
{
    return utf8Repair(inText, m_in.JSONfile.form());
}

QString MigrationCommand::inTextForm(const QString &value) const
{
    // A text read through the code page holds each character outside ASCII
    // as its UTF-8 bytes, as code-page characters; a text read with a mark or
    // as UTF-8 holds real characters. value has real characters.
    return tessary::inTextForm(value, m_in.JSONfile.form());
}

MigrationOutcome MigrationCommand::executeInFolder(const MigrationPlan &plan,
                                                   const ProgressReport &progress)
{
    const Catalogue &catalogue = m_in.catalogue;
    Attempt attempt(plan, m_in, progress, m_stopRequested);
    // prepare() refuses such a text already; a plan made elsewhere must not
    // get past it either.
    if (!m_in.JSONfile.keepable())
        return endInFailure(attempt, encodingRefusal());
    if (!saveFolderWritable(attempt))
        return endInFailure(attempt,
                            {failedLine(m_in.pack ? QStringLiteral("the bundle folder cannot "
                                                                   "be written")
                                                  : QStringLiteral("the scene collection "
                                                                   "folder cannot be written"))});
    attempt.meter.watchStop(&m_stopRequested);
    const int leftovers = platform::removePartialCopies(toU16(plan.targetFolder));
    if (leftovers > 0)
        log(unfinishedCopiesRemovedLine(leftovers, QStringLiteral("  ")));
    // Names in another host's style are no paths inside the folder here.
    const bool targetEmpty =
        m_in.style == hostPathStyle() && platform::folderIsEmpty(toU16(plan.targetFolder));
    for (const TSource &item : catalogue.SourceList) {
        if (!isCopied(item) || !item.MovesWithFolder)
            continue;
        const QString folder = folderOf(item.Filename, m_in.style);
        if (!attempt.trees.contains(folder))
            attempt.trees.insert(folder, listFolderTree(folder, plan.targetFolder));
    }
    // The files that rows copy are copied ahead on a few threads; each takes
    // its name when its row comes. Into an empty folder every file is
    // copied, and the copies start at once, from what the analysis found to
    // be files (a copy that finds otherwise fails, and its row copies as it
    // would anyway), while the rest is prepared. Into a folder that holds
    // files already only those whose names are free are copied ahead: the
    // others are mostly there with the same content.
    const auto copyAhead = [&](const std::function<bool(const TSource &)> &isFile) {
        for (const TSource &item : catalogue.SourceList) {
            if (isCopied(item) && !item.MovesWithFolder && isFile(item))
                attempt.ahead.add(item.Filename,
                                  plan.targetFolder + nameInTarget(item.Filename, m_in.style));
        }
        attempt.ahead.start();
    };
    if (targetEmpty)
        copyAhead([](const TSource &item) { return !item.IsDirectory; });
    QSet<QString> freeNames;
    countWork(catalogue, attempt.trees, plan.targetFolder, targetEmpty, m_in.style, attempt.meter,
              attempt.isFolder, freeNames);
    if (!targetEmpty) {
        copyAhead([&](const TSource &item) {
            const auto counted = attempt.isFolder.constFind(item.Filename);
            return counted != attempt.isFolder.constEnd() && !*counted &&
                   freeNames.contains(plan.targetFolder + nameInTarget(item.Filename, m_in.style));
        });
    }
    attempt.names.freeAtStart(std::move(freeNames));
    // Only the references change, wherever else the same path is spelled.
    limitToReferences(attempt.text, catalogue, m_in.JSONfile.form(), m_in.style);

    for (int row = 1; row <= catalogue.SourceCount(); ++row) {
        const TSource &item = catalogue.SourceList[row];
        const QString &source = item.Filename;
        if (isKept(item)) {
            log(QStringLiteral("  Kept where it is (") + keptReasonInLog(item.Kept) +
                QStringLiteral("): ") + source);
            log(kSeparatorLine);
            continue;
        }
        if (item.ExludeFromMigration) {
            log(QStringLiteral("  Copying omitted due to explicit exclusion in the list for ") +
                source);
            log(kSeparatorLine);
            continue;
        }
        // Only the later kinds get here missing: the others refuse the attempt.
        if (!item.Valid && !item.BlocksWhenMissing) {
            log(QStringLiteral("  Not found, kept as it is: ") + source);
            log(kSeparatorLine);
            continue;
        }

        QString targetName;
        const RowCopy copy = item.MovesWithFolder ? moveWithFolder(attempt, item, targetName)
                                                  : copyRow(attempt, source, targetName);
        if (copy == RowCopy::Stopped) {
            return endInFailure(attempt,
                                {QStringLiteral("  Stop requested - no further file is "
                                                "copied"),
                                 failedLine(QStringLiteral("stopped on request"))},
                                MigrationResult::Stopped);
        }
        if (targetName.isEmpty()) {
            log(kSeparatorLine); // used where it is, under the path it has
            continue;
        }
        ++attempt.outcome.copiedItems;
        if (!rewriteRowPath(attempt, item, targetName)) {
            return endInFailure(
                attempt,
                {kSeparatorLine,
                 QStringLiteral("  Migration failed - nothing changed and no file saved"),
                 kSeparatorLine,
                 QStringLiteral("  Please reopen scene collection with OBS and fix file names")});
        }
    }

    if (!renameCollection(attempt)) {
        return endInFailure(
            attempt,
            {QStringLiteral("  Error while doing rename within JSON object - abending migration"),
             failedLine(QStringLiteral("the collection's name was not found"))});
    }
    if (m_stopRequested.load())
        return endInFailure(attempt, {failedLine(QStringLiteral("stopped on request"))},
                            MigrationResult::Stopped);
    const int failed = attempt.outcome.failedCopies;
    if (failed > 0) {
        return endInFailure(attempt,
                            {failedLine(QStringLiteral("%1 %2 failed")
                                            .arg(failed)
                                            .arg(failed == 1 ? QStringLiteral("copy")
                                                             : QStringLiteral("copies")))});
    }
    return save(attempt);
}

MigrationCommand::RowCopy MigrationCommand::copyRow(Attempt &attempt, const QString &source,
                                                    QString &targetName)
{
    // A path counted before the copies did not lie in the target folder then,
    // nor does it now (a copy never puts a source there), and whether it is a
    // folder was seen then too.
    const auto counted = attempt.isFolder.constFind(source);
    const bool isFolder =
        counted != attempt.isFolder.constEnd() ? *counted : IsDirectoryPath(source);
    if (counted == attempt.isFolder.constEnd()) {
        if (const std::optional<QString> name = placedAlready(attempt, source, isFolder)) {
            // A bundle names its media relative to itself, so its path changes.
            if (m_in.pack)
                targetName = *name;
            return RowCopy::Done;
        }
    }
    const TargetNames::Choice target = chooseTarget(attempt, source, isFolder);
    targetName = target.name;
    return isFolder ? copyFolderRow(attempt, source, target) : copyFileRow(attempt, source, target);
}

std::optional<QString> MigrationCommand::placedAlready(Attempt &attempt, const QString &path,
                                                       bool isFolder)
{
    if (!liesIn(attempt.plan.targetFolder, path, m_in.style))
        return std::nullopt;
    log(QStringLiteral("  Copy Src: ") + path);
    log(isFolder ? QStringLiteral("  The folder is already in the target folder - used where it is")
                 : QStringLiteral("  The file is already in the target folder - used where it "
                                  "is"));
    attempt.meter.fileDone(0);
    return nameInTarget(path, m_in.style);
}

MigrationCommand::RowCopy MigrationCommand::moveWithFolder(Attempt &attempt, const TSource &item,
                                                           QString &targetName)
{
    if (m_stopRequested.load())
        return RowCopy::Stopped;
    const QString &page = item.Filename;
    const QString pageName = lastPart(page, m_in.style);
    if (const std::optional<QString> name = placedAlready(attempt, page, false)) {
        if (m_in.pack)
            targetName = *name;
        return RowCopy::Done;
    }
    const QString folder = folderOf(page, m_in.style);
    log(QStringLiteral("  Copying the folder of ") + page +
        QStringLiteral(" with everything in it"));
    if (const std::optional<QString> name = placedAlready(attempt, folder, true)) {
        if (m_in.pack)
            targetName = *name + u'/' + pageName;
        return RowCopy::Done;
    }
    const FolderTree &tree = attempt.trees[folder];
    const TargetNames::Choice target = chooseTarget(attempt, folder, true, &tree.files);
    const QString folderTarget =
        withTrailingSeparator(attempt.plan.targetFolder + target.name, m_in.style);
    log(QStringLiteral("  Copy Src: ") + folder);
    log(QStringLiteral("  Copy Dst: ") + folderTarget);
    // The new path names the page inside the copy, whose name has slashes.
    targetName = target.name + u'/' + pageName;
    if (attempt.placed.contains(folderTarget)) {
        log(QStringLiteral("  The folder was copied for an earlier item already"));
        return RowCopy::Done;
    }
    if (leadsOutside(target.name) || target.ownSource) {
        log(QStringLiteral("  Copy refused - the target folder is the source folder itself"));
        ++attempt.outcome.failedCopies;
        return RowCopy::Done;
    }
    FolderCopyOptions options;
    options.existing = ExistingTarget::Keep;
    options.meter = &attempt.meter;
    options.stop = &m_stopRequested;
    options.sameThere = &target.sameFilesInFolder;
    options.copyThreads = m_in.copyThreads;
    const FolderCopyResult result =
        CopyFolderTree(folder, folderTarget, tree, m_in.style, m_log, options);
    attempt.outcome.failedCopies += result.failed;
    if (!result.listed) {
        log(QStringLiteral("  Copy failed - the directory cannot be read: ") + folder);
        ++attempt.outcome.failedCopies;
    }
    if (result.failed == 0 && result.listed)
        attempt.placed.insert(folderTarget);
    return result.stopped ? RowCopy::Stopped : RowCopy::Done;
}

TargetNames::Choice MigrationCommand::chooseTarget(Attempt &attempt, const QString &source,
                                                   bool isFolder, const QStringList *treeFiles)
{
    const QString name = nameInTarget(source, m_in.style);
    TargetNames::Choice target;
    target.name = name;
    if (leadsOutside(name))
        return target; // refused by the copy
    target = attempt.names.claim(name, source, isFolder, treeFiles);
    if (target.taken == TargetNames::Taken::ByAnotherItem) {
        log(QStringLiteral("  Another item already uses the name ") + name +
            QStringLiteral(" in the target folder - this one is copied as ") + target.name);
    } else if (target.taken == TargetNames::Taken::InTheFolder) {
        log(QStringLiteral("  The target folder already holds another item named ") + name +
            QStringLiteral(" - this one is copied as ") + target.name);
    }
    return target;
}

MigrationCommand::RowCopy MigrationCommand::copyFileRow(Attempt &attempt, const QString &source,
                                                        const TargetNames::Choice &target)
{
    if (m_stopRequested.load())
        return RowCopy::Stopped;
    const QString fileTarget = attempt.plan.targetFolder + target.name;
    log(QStringLiteral("  Copying the file ") + source);
    log(QStringLiteral("  Copy Src: ") + source);
    log(QStringLiteral("  Copy Dst: ") + fileTarget);
    log(QStringLiteral("  File copy started..."));
    PlacedCopy placed = PlacedCopy::Failed;
    if (leadsOutside(target.name)) {
        log(QStringLiteral("  Copy refused - the name \"") + target.name +
            QStringLiteral("\" would lead outside the target folder"));
        attempt.meter.fileDone(0);
    } else if (target.ownSource) {
        placed = PlacedCopy::OwnSource;
        attempt.meter.fileDone(0);
    } else if (attempt.placed.contains(fileTarget)) {
        // An earlier row put this very source there.
        placed = PlacedCopy::Copied;
        attempt.meter.fileDone(fileSizeOf(fileTarget));
    } else if (target.sameFileThere) {
        placed = PlacedCopy::SameContentThere;
        attempt.meter.fileDone(fileSizeOf(fileTarget));
    } else {
        placed = CopyOrReuse(source, fileTarget, &attempt.meter, &attempt.ahead);
    }

    switch (placed) {
    case PlacedCopy::Copied:
        log(QStringLiteral("  Copy successful"));
        break;
    case PlacedCopy::SameContentThere:
        log(QStringLiteral("  The target folder already holds this file with the same content - "
                           "not copied again"));
        break;
    case PlacedCopy::OwnSource:
        log(QStringLiteral("  Copy refused - the target is the source file itself"));
        break;
    case PlacedCopy::NameTaken:
        log(QStringLiteral("  Copy refused - another file of this name is already in the target "
                           "folder"));
        break;
    case PlacedCopy::Failed:
        break;
    }
    if (placed == PlacedCopy::Failed && m_stopRequested.load())
        return RowCopy::Stopped; // cut short, and nothing of it left behind
    if (placed == PlacedCopy::Copied || placed == PlacedCopy::SameContentThere) {
        attempt.placed.insert(fileTarget);
    } else {
        log(QStringLiteral("  Copy failed"));
        ++attempt.outcome.failedCopies;
    }
    return RowCopy::Done;
}

MigrationCommand::RowCopy MigrationCommand::copyFolderRow(Attempt &attempt, const QString &source,
                                                          const TargetNames::Choice &target)
{
    if (m_stopRequested.load())
        return RowCopy::Stopped;
    const QString folderTarget =
        withTrailingSeparator(attempt.plan.targetFolder + target.name, m_in.style);
    log(QStringLiteral("  Copying the entire directory ") + source);
    log(QStringLiteral("  Copy Src: ") + source);
    log(QStringLiteral("  Copy Dst: ") + folderTarget);
    if (leadsOutside(target.name)) {
        log(QStringLiteral("  Copy refused - the name \"") + target.name +
            QStringLiteral("\" would lead outside the target folder"));
        ++attempt.outcome.failedCopies;
        return RowCopy::Done;
    }
    if (target.ownSource) {
        log(QStringLiteral("  Copy refused - the target folder is the source folder itself"));
        ++attempt.outcome.failedCopies;
        return RowCopy::Done;
    }
    platform::createFolderPath(toU16(folderTarget));
    FolderCopyOptions options;
    options.existing = ExistingTarget::Keep;
    options.meter = &attempt.meter;
    options.stop = &m_stopRequested;
    options.sameThere = &target.sameFilesInFolder;
    options.copyThreads = m_in.copyThreads;
    const FolderCopyResult result =
        CopyEntireDirectory(source, folderTarget, m_in.style, m_log, options);
    attempt.outcome.failedCopies += result.failed;
    if (!result.listed) {
        log(QStringLiteral("  Copy failed - the directory cannot be read: ") + result.listError);
        ++attempt.outcome.failedCopies;
    }
    return result.stopped ? RowCopy::Stopped : RowCopy::Done;
}

bool MigrationCommand::rewriteRowPath(Attempt &attempt, const TSource &item,
                                      const QString &targetName)
{
    log(QStringLiteral("  Now modifiying item name in JSON object"));
    const QString &oldPath = item.OBSPath;
    // A packed collection names its media relative to its own folder.
    const QString newPath = m_in.pack
                                ? QStringLiteral("./") + kBundleMedia + u'/' + targetName
                                : WindowsToUnix(attempt.plan.targetFolder + targetName, m_in.style);
    const QString newPathInText = inTextForm(newPath);
    log(QStringLiteral("  Replacing JSON item name \"") + shown(oldPath) + u'"');
    log(QStringLiteral("  with \"") + newPath + u'"');
    const bool firstReplacement = attempt.text.contains(oldPath);
    if (!firstReplacement) {
        log(QStringLiteral("  CopyOld item not found in JSONfile"));
        if (!attempt.text.contains(newPathInText)) {
            log(QStringLiteral("  ") + newPath + QStringLiteral(" also not found to replace"));
            log(QStringLiteral("  ########## ERROR: ") + shown(oldPath) +
                QStringLiteral(" not found in JSON file - this is probably an issue with special "
                               "characters"));
            return false;
        }
    }
    attempt.text.replace(oldPath, newPathInText);
    log(firstReplacement ? QStringLiteral("  Replace successful")
                         : QStringLiteral("  Replace of duplicate successful"));
    log(kSeparatorLine);
    return true;
}

bool MigrationCommand::renameCollection(Attempt &attempt)
{
    // The collection's name lives in the root object's "name" member alone:
    // a scene, a device or a path spelled the same keeps its text.
    const QString &name = m_in.catalogue.CollectionName;
    const QString newName = shown(name) + attempt.plan.migrationSuffix;
    log(QStringLiteral("  Now renaming OBS scene collection name in new JSON object"));
    log(QStringLiteral("  from \"") + shown(name) + u'"');
    log(QStringLiteral("  to \"") + newName + u'"');
    const std::optional<QString> before = attempt.text.topLevelValue(QStringLiteral("name"));
    if (!before || *before != name)
        return false;
    log(QStringLiteral("  before: ") + shown(*before));
    attempt.text.setTopLevelValue(QStringLiteral("name"), inTextForm(newName));
    log(QStringLiteral("  after: ") + newName);
    log(kSeparatorLine);
    return true;
}

bool MigrationCommand::saveFolderWritable(Attempt &attempt)
{
    // Checked before the first copy: a migration never copies everything
    // only to find that its result cannot be saved.
    const QString &folder = attempt.plan.saveFolder;
    std::u16string error;
    if (platform::canCreateFileAt(toU16(withTrailingSeparator(folder, m_in.style) +
                                        attempt.plan.newBaseName + QStringLiteral(".json")),
                                  &error))
        return true;
    log((m_in.pack ? QStringLiteral("  The packed scene collection cannot be saved in ")
                   : QStringLiteral("  The new scene collection cannot be saved in ")) +
        folder + QStringLiteral(" - ") + fromU16(error));
    return false;
}

MigrationOutcome MigrationCommand::save(Attempt &attempt)
{
    MigrationOutcome &outcome = attempt.outcome;
    outcome.JSONfile = HeldText(attempt.text.text(), m_in.JSONfile.form());
    const QString folder = withTrailingSeparator(attempt.plan.saveFolder, m_in.style);
    const QString fileName = attempt.plan.newBaseName + QStringLiteral(".json");
    log(QStringLiteral("Now saving JSON object to ") + folder + fileName);
    const QByteArray bytes = outcome.JSONfile.toFileBytes();
    // A name that is taken (another collection saved in the same second)
    // gets " (2)" and so on: nothing that exists is ever replaced.
    const platform::NewFile file = platform::writeNewFile(
        [&](int number) {
            return toU16(folder + numberedName(fileName, number, false, m_in.style));
        },
        std::string(bytes.constData(), size_t(bytes.size())));
    if (!file.written) {
        outcome.saveError = fromU16(file.error);
        return endInFailure(
            attempt, {QStringLiteral("  Saving failed - ") + outcome.saveError,
                      failedLine(QStringLiteral("the new collection could not be written"))});
    }
    outcome.saved = true;
    outcome.newFilePath = fromU16(file.path);
    if (outcome.newFilePath != folder + fileName)
        log(QStringLiteral("  A file of that name already exists - saved as ") +
            outcome.newFilePath);
    if (m_in.pack)
        writeBundleReadme(attempt.plan, lastPart(outcome.newFilePath, m_in.style));
    log(kSeparatorLine);
    outcome.result = MigrationResult::Saved;
    log(QStringLiteral("Migration completed"));
    return outcome;
}

void MigrationCommand::writeBundleReadme(const MigrationPlan &plan, const QString &collectionFile)
{
    const QByteArray text =
        QStringLiteral(
            "This folder holds an OBS Studio scene collection packed to be moved:\n"
            "the collection file \"%1\" and, in the folder \"media\", every file it\n"
            "shows. The collection names its media as \"./media/...\", relative to this\n"
            "folder.\n"
            "\n"
            "To use it on another computer:\n"
            "1. Copy this whole folder there, to where it shall stay.\n"
            "2. Open the collection file with Tessary and choose \"Unpack a moved\n"
            "   collection...\" (or run: tessary-cli unpack \"%1\").\n"
            "   Tessary writes a new collection with this computer's paths into your\n"
            "   OBS Studio scene collection folder.\n"
            "3. In OBS Studio, choose it in the menu Scene Collection.\n"
            "\n"
            "OBS Studio's own Scene Collection > Import also understands this folder.\n")
            .arg(collectionFile)
            .toUtf8();
    // Never in place of a file that is there (the loaded collection, a
    // medium, an earlier bundle's instructions): a taken name gets " (2)".
    const QString folder = withTrailingSeparator(plan.saveFolder, m_in.style);
    const platform::NewFile file = platform::writeNewFile(
        [&](int number) {
            return toU16(folder +
                         numberedName(QStringLiteral("README.txt"), number, false, m_in.style));
        },
        std::string(text.constData(), size_t(text.size())));
    if (!file.written)
        log(QStringLiteral("  README.txt could not be written - ") + fromU16(file.error));
    else
        log(QStringLiteral("  Instructions written to ") + fromU16(file.path));
}

MigrationOutcome MigrationCommand::endInFailure(Attempt &attempt, const QStringList &closingLines,
                                                MigrationResult result)
{
    for (const QString &line : closingLines)
        log(line);
    MigrationOutcome &outcome = attempt.outcome;
    outcome.JSONfile = HeldText(attempt.text.text(), m_in.JSONfile.form());
    outcome.result = result;
    return outcome;
}

MigrationOutcome MigrationCommand::run(MigrationQuestions &questions,
                                       const ProgressReport &progress)
{
    const std::optional<MigrationPlan> plan = prepare(questions);
    return plan ? execute(*plan, progress) : unchangedOutcome();
}

} // namespace tessary
