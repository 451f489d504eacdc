#include "migration/MigrationCommand.h"

#include "analysis/JsonDocument.h"
#include "core/AppInfo.h"
#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "migration/FileCopying.h"
#include "migration/JsonStringRewriter.h"
#include "migration/TargetNames.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"

namespace tessary {

namespace {

const QString kSeparatorLine = QStringLiteral(" ");

// The target folder in the form the held text spells its paths in: a text
// read without a mark holds each character outside ASCII as its UTF-8 bytes,
// one code-page character per byte; a text read with a mark holds real
// characters.
QString inTextForm(const QString &diskPath, TextEncoding readAs)
{
    if (readAs != TextEncoding::Ansi)
        return diskPath;
    return fromU16(platform::decodeAnsi(platform::encodeUtf8(toU16(diskPath))));
}

bool leadsOutside(const QString &name)
{
    return name == QLatin1String(".") || name == QLatin1String("..");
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

} // namespace

QString migrationSuffixFor(const platform::LocalDateTime &at)
{
    return QStringLiteral(" (migrated %1.%2.%3.%4.%5.%6)")
        .arg(at.year)
        .arg(at.month)
        .arg(at.day)
        .arg(at.hour)
        .arg(at.minute)
        .arg(at.second);
}

MigrationCommand::MigrationCommand(MigrationInputs inputs, MigrationLog &log,
                                   const MigrationClock &clock)
    : m_in(std::move(inputs)), m_log(log), m_clock(clock)
{}

MigrationOutcome MigrationCommand::unchangedOutcome() const
{
    MigrationOutcome outcome;
    outcome.JSONfile = m_in.JSONfile;
    return outcome;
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

    const QString chosen = questions.chooseTargetFolder(
        QStringLiteral("Select target directory fot the migration"), m_in.folderDialogStart);
    if (chosen.isEmpty()) {
        log(QStringLiteral("No target directory selected - migration cancelled"));
        return std::nullopt;
    }

    MigrationPlan plan;
    plan.targetFolder = withTrailingSeparator(chosen, m_in.style);
    plan.targetFolderJsonForm = inTextForm(plan.targetFolder, m_in.JSONfile.encoding());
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

    plan.migrationSuffix = migrationSuffixFor(m_clock.now());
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

MigrationOutcome MigrationCommand::execute(const MigrationPlan &plan,
                                           const ProgressReport &progress)
{
    const PathStyle style = m_in.style;
    const Catalogue &catalogue = m_in.catalogue;
    MigrationOutcome outcome;
    JsonStringRewriter text(m_in.JSONfile.text());
    const auto keepText = [&] {
        outcome.JSONfile = HeldText(text.text(), m_in.JSONfile.encoding());
    };

    ProgressMeter meter(progress);
    countWork(catalogue, meter);
    TargetNames names(style);

    for (int row = 1; row <= catalogue.SourceCount(); ++row) {
        const TSource &item = catalogue.SourceList[row];
        const QString &sourcePath = item.Filename;
        if (item.ExludeFromMigration) {
            log(QStringLiteral("  Copying omitted due to explicit exclusion in the list for ") +
                sourcePath);
            log(kSeparatorLine);
            continue;
        }

        const bool isFolder = IsDirectoryPath(sourcePath);
        const QString diskName = lastPart(sourcePath, style);
        const int number = names.claim(diskName, sourcePath, isFolder);
        const QString targetName = numberedName(diskName, number, isFolder, style);
        const QString jsonName = numberedName(item.OBSFilePart, number, isFolder, style);
        if (number > 1) {
            log(QStringLiteral("  Another item already uses the name ") + diskName +
                QStringLiteral(" in the target folder - this one is copied as ") + targetName);
        }

        if (isFolder) {
            const QString folderTarget =
                withTrailingSeparator(plan.targetFolder + targetName, style);
            log(QStringLiteral("  Copying the entire directory ") + sourcePath);
            log(QStringLiteral("  Copy Src: ") + sourcePath);
            log(QStringLiteral("  Copy Dst: ") + folderTarget);
            if (leadsOutside(targetName)) {
                log(QStringLiteral("  Copy refused - the name \"") + targetName +
                    QStringLiteral("\" would lead outside the target folder"));
                ++outcome.failedCopies;
            } else {
                platform::createFolderPath(toU16(folderTarget));
                if (platform::sameFile(toU16(sourcePath), toU16(folderTarget))) {
                    log(QStringLiteral("  Copy refused - the target folder is the source folder "
                                       "itself"));
                    ++outcome.failedCopies;
                } else {
                    outcome.failedCopies +=
                        CopyEntireDirectory(sourcePath, folderTarget, style, m_log, &meter).failed;
                }
            }
        } else {
            const QString fileTarget = plan.targetFolder + targetName;
            log(QStringLiteral("  Copying the file ") + sourcePath);
            log(QStringLiteral("  Copy Src: ") + sourcePath);
            log(QStringLiteral("  Copy Dst: ") + fileTarget);
            log(QStringLiteral("  File copy started..."));
            bool copied = false;
            if (leadsOutside(targetName) || targetName.isEmpty()) {
                log(QStringLiteral("  Copy refused - the name \"") + targetName +
                    QStringLiteral("\" would lead outside the target folder"));
                meter.fileDone(0);
            } else {
                // The copy refuses to write onto its own source; say why.
                copied = CopySingleFile(sourcePath, fileTarget, &meter);
                if (!copied && isOwnSource(sourcePath, fileTarget))
                    log(QStringLiteral("  Copy refused - the target is the source file itself"));
            }
            log(copied ? QStringLiteral("  Copy successful") : QStringLiteral("  Copy failed"));
            if (!copied)
                ++outcome.failedCopies;
        }

        log(QStringLiteral("  Now modifiying item name in JSON object"));
        const QString &oldPath = item.OBSPath;
        const QString newPath = WindowsToUnix(plan.targetFolderJsonForm + jsonName, style);
        log(QStringLiteral("  Replacing JSON item name \"") + oldPath + u'"');
        log(QStringLiteral("  with \"") + newPath + u'"');
        const bool firstReplacement = text.contains(oldPath);
        if (!firstReplacement) {
            log(QStringLiteral("  CopyOld item not found in JSONfile"));
            if (!text.contains(newPath)) {
                log(QStringLiteral("  ") + WindowsToUnix(newPath, style) +
                    QStringLiteral(" also not found to replace"));
                log(QStringLiteral("  ########## ERROR: ") + oldPath +
                    QStringLiteral(" not found in JSON file - this is probably an issue with "
                                   "special characters"));
                log(kSeparatorLine);
                log(QStringLiteral("  Migration failed - nothing changed and no file saved"));
                log(kSeparatorLine);
                log(QStringLiteral("  Please reopen scene collection with OBS and fix file names"));
                outcome.colour = StripColour::Red;
                keepText();
                return outcome;
            }
        }
        text.replace(oldPath, WindowsToUnix(newPath, style));
        log(firstReplacement ? QStringLiteral("  Replace successful")
                             : QStringLiteral("  Replace of duplicate successful"));
        log(kSeparatorLine);
    }

    const QString &name = catalogue.CollectionName;
    const QString newName = name + plan.migrationSuffix;
    log(QStringLiteral("  Now renaming OBS scene collection name in new JSON object"));
    // The log shows the name with real letters; the text holds it as read.
    const TextEncoding readAs = m_in.JSONfile.encoding();
    const QString shownName = utf8Repair(name, readAs);
    log(QStringLiteral("  from \"") + shownName + u'"');
    log(QStringLiteral("  to \"") + shownName + plan.migrationSuffix + u'"');
    keepText();
    const std::optional<JsonDocument> doc = JsonDocument::parse(outcome.JSONfile.text());
    if (!doc || !doc->root().isObject() || !text.contains(name)) {
        log(QStringLiteral("  Error while doing rename within JSON object - abending migration"));
        return outcome;
    }
    log(QStringLiteral("  before: ") + utf8Repair(json::readText(doc->root(), u"name"), readAs));
    log(QStringLiteral("  after: ") + shownName + plan.migrationSuffix);
    // Only whole values equal to the name get the suffix: a scene "Show intro"
    // or a path under C:/Show/ stays as it is.
    text.replace(name, newName);
    keepText();
    log(kSeparatorLine);

    if (outcome.failedCopies > 0) {
        log(QStringLiteral("  Migration failed - %1 %2 failed - no file saved")
                .arg(outcome.failedCopies)
                .arg(outcome.failedCopies == 1 ? QStringLiteral("copy")
                                               : QStringLiteral("copies")));
        outcome.colour = StripColour::Red;
        return outcome;
    }

    const QString newFilePath = withTrailingSeparator(m_in.sceneCollectionFolder, style) +
                                plan.newBaseName + QStringLiteral(".json");
    log(QStringLiteral("Now saving JSON object to ") + newFilePath);
    const QByteArray bytes = outcome.JSONfile.toFileBytes();
    std::u16string error;
    if (!platform::writeFileAtomically(
            toU16(newFilePath), std::string(bytes.constData(), size_t(bytes.size())), &error)) {
        outcome.saveError = fromU16(error);
        log(QStringLiteral("  Saving failed - ") + outcome.saveError +
            QStringLiteral(" - no file saved"));
        // Red, like every other ending that saved nothing: the window shows
        // no message box for it.
        outcome.colour = StripColour::Red;
        return outcome;
    }
    outcome.saved = true;
    outcome.newFilePath = newFilePath;
    log(kSeparatorLine);
    outcome.colour = StripColour::Green;
    log(QStringLiteral("Migration completed"));
    return outcome;
}

MigrationOutcome MigrationCommand::run(MigrationQuestions &questions,
                                       const ProgressReport &progress)
{
    const std::optional<MigrationPlan> plan = prepare(questions);
    return plan ? execute(*plan, progress) : unchangedOutcome();
}

} // namespace tessary
