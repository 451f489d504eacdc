/*
 * Runs one migration from start to end without a window: it opens the collection, fills the inputs
 * from the arguments and the platform's folders, and lets MigrationCommand run with fixed answers.
 * The result is reduced to the exit status.
 */
#include "migration/MigrateCommandLine.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/TextBridge.h"
#include "migration/MigrationCommand.h"
#include "platform/Environment.h"

#include <QDir>
#include <QFileInfo>

namespace tessary {

int runMigrateCommandLine(const QString &file, const QString &targetFolder,
                          const TextLineSink &writeLine, const TextLineSink &writeError,
                          const QString &sceneCollectionFolder)
{
    const PathStyle style = hostPathStyle();
    const OpenedCollection opened = openCollection(file, style);
    // Ends before a command exists, so the reason goes to writeError and no log line is written.
    if (!opened.analysis.ok()) {
        writeError(opened.analysis.failure);
        return MigrationNotSaved;
    }

    MigrationInputs in;
    in.catalogue = opened.analysis.catalogue;
    in.JSONfile = opened.JSONfile;
    in.loadedFilePath = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    in.sceneCollectionFolder = sceneCollectionFolder.isEmpty()
                                   ? fromU16(platform::sceneCollectionFolder())
                                   : sceneCollectionFolder;
    in.folderDialogStart = fromU16(platform::migrationStartFolder());
    in.style = style;

    FixedAnswers answers(QDir::toNativeSeparators(QFileInfo(targetFolder).absoluteFilePath()));
    // The command gets log and clock by reference, so they are declared first and outlive it.
    TimestampedLog log(writeLine);
    SystemClock clock;
    MigrationCommand command(std::move(in), log, clock);
    // Refused, cancelled and failed attempts share one status; the log lines tell them apart.
    return command.run(answers).saved ? MigrationSaved : MigrationNotSaved;
}

} // namespace tessary
