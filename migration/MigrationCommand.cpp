#include "migration/MigrationCommand.h"

#include "core/AppInfo.h"
#include "core/NewCollectionNames.h"
#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "migration/FileCopying.h"
#include "migration/JsonStringRewriter.h"
#include "migration/TargetNames.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

#include <QSet>

namespace tessary {

namespace {

// The closing line of an attempt that saves nothing.
QString failedLine(const QString &why)
{
    return QStringLiteral("  Migration failed - ") + why + QStringLiteral(" - no file saved");
}

// What the progress bar needs to know before the first copy.
void countWork(const Catalogue &catalogue, ProgressMeter &meter)
{
    int files = 0;
    quint64 bytes = 0;
    for (int row = 1; row <= catalogue.SourceCount(); ++row) {
        const TSource &source = catalogue.SourceList[row];
        if (source.ExludeFromMigration)
            continue;
        if (IsDirectoryPath(source.Filename)) {
            const FolderContents contents = plainFilesOf(source.Filename);
            files += contents.files;
            bytes += contents.bytes;
        } else {
            ++files;
            bytes += fileSizeOf(source.Filename);
        }
    }
    meter.setTotals(files, bytes);
}

const QString kBundleMedia = QStringLiteral("media");
const QString kEncodingCannotBeKept = QStringLiteral("the file's text encoding cannot be kept");

} // namespace

QString migrationSuffixFor(const platform::LocalDateTime &at)
{
    return newCollectionSuffix(QStringLiteral("migrated"), at);
}

MigrationCommand::MigrationCommand(MigrationInputs inputs, MigrationLog &log,
                                   const MigrationClock &clock)
    : m_in(std::move(inputs)), m_log(log), m_clock(clock)
{}

MigrationOutcome MigrationCommand::unchangedOutcome() const
{
    MigrationOutcome outcome;
    outcome.JSONfile = m_in.JSONfile;
    outcome.colour = m_refusedColour;
    return outcome;
}

QStringList MigrationCommand::encodingRefusal()
{
    return {QStringLiteral("  The loaded file is neither UTF-8 nor text in the system's code "
                           "page, so it cannot be written back unchanged"),
            failedLine(kEncodingCannotBeKept)};
}

std::optional<MigrationPlan> MigrationCommand::prepare(MigrationQuestions &questions)
{
    log(kApplicationTitle + QStringLiteral(" migration log for read only scene collection ") +
        m_in.loadedFilePath);

    // Excluded rows count too: a missing item keeps the migration from starting.
    if (m_in.catalogue.ErrorCount() > 0) {
        log(QStringLiteral("OBS Scene contains invalid links - migration not started"));
        return std::nullopt;
    }
    // Refused before any question: the new file could not be written without
    // changing bytes of the loaded one that no path or name touches.
    if (!m_in.JSONfile.keepable()) {
        for (const QString &line : encodingRefusal())
            log(line);
        m_refusedColour = StripColour::Red;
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
    plan.newBaseName = lastPart(ExtractPureFilename(m_in.loadedFilePath, m_in.style), m_in.style) +
                       plan.migrationSuffix;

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
    Attempt(const MigrationPlan &plan, const MigrationInputs &in, const ProgressReport &progress)
        : plan(plan), text(in.JSONfile.text()), meter(progress), names(plan.targetFolder, in.style)
    {}

    const MigrationPlan &plan;
    JsonStringRewriter text;
    ProgressMeter meter;
    TargetNames names;
    QSet<QString> placed; // file targets that this attempt copied or found in place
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
    // as UTF-8 holds real characters. value may be in either form (a \u
    // escape reads as a real character even in a text read through the code
    // page).
    return tessary::inTextForm(value, m_in.JSONfile.form());
}

MigrationOutcome MigrationCommand::executeInFolder(const MigrationPlan &plan,
                                                   const ProgressReport &progress)
{
    const Catalogue &catalogue = m_in.catalogue;
    Attempt attempt(plan, m_in, progress);
    // prepare() refuses such a text already; a plan made elsewhere must not
    // get past it either.
    if (!m_in.JSONfile.keepable())
        return endInFailure(attempt, encodingRefusal());
    countWork(catalogue, attempt.meter);

    for (int row = 1; row <= catalogue.SourceCount(); ++row) {
        const TSource &item = catalogue.SourceList[row];
        const QString &source = item.Filename;
        if (item.ExludeFromMigration) {
            log(QStringLiteral("  Copying omitted due to explicit exclusion in the list for ") +
                source);
            log(kSeparatorLine);
            continue;
        }

        const bool isFolder = IsDirectoryPath(source);
        const TargetNames::Choice target = chooseTarget(attempt, source, isFolder);
        const RowCopy copy = isFolder ? copyFolderRow(attempt, source, target)
                                      : copyFileRow(attempt, source, target);
        if (copy == RowCopy::Stopped) {
            return endInFailure(attempt, {QStringLiteral("  Stop requested - no further file is "
                                                         "copied"),
                                          failedLine(QStringLiteral("stopped on request"))});
        }
        if (!rewriteRowPath(attempt, item, target.name)) {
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

TargetNames::Choice MigrationCommand::chooseTarget(Attempt &attempt, const QString &source,
                                                   bool isFolder)
{
    const QString name = nameInTarget(source, m_in.style);
    TargetNames::Choice target;
    target.name = name;
    if (leadsOutside(name))
        return target; // refused by the copy
    target = attempt.names.claim(name, source, isFolder);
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
        placed = CopyOrReuse(source, fileTarget, &attempt.meter);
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

MigrationOutcome MigrationCommand::save(Attempt &attempt)
{
    MigrationOutcome &outcome = attempt.outcome;
    outcome.JSONfile = HeldText(attempt.text.text(), m_in.JSONfile.form());
    const QString newFilePath = withTrailingSeparator(attempt.plan.saveFolder, m_in.style) +
                                attempt.plan.newBaseName + QStringLiteral(".json");
    log(QStringLiteral("Now saving JSON object to ") + newFilePath);
    const QByteArray bytes = outcome.JSONfile.toFileBytes();
    std::u16string error;
    if (!platform::writeFileAtomically(
            toU16(newFilePath), std::string(bytes.constData(), size_t(bytes.size())), &error)) {
        outcome.saveError = fromU16(error);
        return endInFailure(
            attempt, {QStringLiteral("  Saving failed - ") + outcome.saveError,
                      failedLine(QStringLiteral("the new collection could not be written"))});
    }
    outcome.saved = true;
    outcome.newFilePath = newFilePath;
    if (m_in.pack)
        writeBundleReadme(attempt.plan);
    log(kSeparatorLine);
    outcome.colour = StripColour::Green;
    log(QStringLiteral("Migration completed"));
    return outcome;
}

void MigrationCommand::writeBundleReadme(const MigrationPlan &plan)
{
    const QString path = plan.saveFolder + QStringLiteral("README.txt");
    const QByteArray text =
        QStringLiteral(
            "This folder holds an OBS Studio scene collection packed to be moved:\n"
            "the collection file \"%1.json\" and, in the folder \"media\", every file it\n"
            "shows. The collection names its media as \"./media/...\", relative to this\n"
            "folder.\n"
            "\n"
            "To use it on another computer:\n"
            "1. Copy this whole folder there, to where it shall stay.\n"
            "2. Open the collection file with Tessary and choose \"Unpack a moved\n"
            "   collection...\" (or run: tessary-cli unpack \"%1.json\").\n"
            "   Tessary writes a new collection with this computer's paths into your\n"
            "   OBS Studio scene collection folder.\n"
            "3. In OBS Studio, choose it in the menu Scene Collection.\n"
            "\n"
            "OBS Studio's own Scene Collection > Import also understands this folder.\n")
            .arg(plan.newBaseName)
            .toUtf8();
    std::u16string error;
    if (!platform::writeFileAtomically(toU16(path),
                                       std::string(text.constData(), size_t(text.size())), &error))
        log(QStringLiteral("  README.txt could not be written - ") + fromU16(error));
    else
        log(QStringLiteral("  Instructions written to ") + path);
}

MigrationOutcome MigrationCommand::endInFailure(Attempt &attempt, const QStringList &closingLines)
{
    for (const QString &line : closingLines)
        log(line);
    MigrationOutcome &outcome = attempt.outcome;
    outcome.JSONfile = HeldText(attempt.text.text(), m_in.JSONfile.form());
    outcome.colour = StripColour::Red;
    return outcome;
}

MigrationOutcome MigrationCommand::run(MigrationQuestions &questions,
                                       const ProgressReport &progress)
{
    const std::optional<MigrationPlan> plan = prepare(questions);
    return plan ? execute(*plan, progress) : unchangedOutcome();
}

} // namespace tessary
