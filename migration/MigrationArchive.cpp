// Packing into one .zip file: the bundle is made as a folder in a work
// folder beside the file, then archived, and the work folder goes.
#include "migration/BundleArchive.h"
#include "migration/MigrationCommand.h"
#include "migration/WorkFolder.h"

#include <QDir>
#include <QFileInfo>

namespace tessary {

QString MigrationCommand::archiveWorkFolder()
{
    const QFileInfo archive(m_in.archiveFile);
    if (archive.exists() || archive.isSymLink()) {
        log(QStringLiteral("The file ") + m_in.archiveFile +
            QStringLiteral(" already exists - nothing packed, choose a new name"));
        return {};
    }
    // What killed attempts left beside their archives goes first.
    if (const int leftovers = removeLeftoverWorkFolders(archive.absolutePath()); leftovers > 0)
        log(QStringLiteral("Removed %1 unfinished packing or unpacking %2 of earlier attempts")
                .arg(leftovers)
                .arg(leftovers == 1 ? QStringLiteral("folder") : QStringLiteral("folders")));
    m_archiveWork = std::make_shared<WorkFolder>(archive.absolutePath(), QStringLiteral("packing"),
                                                 archive.fileName());
    // The bundle folder and the growing archive both lie inside it, so that
    // a killed attempt leaves nothing but that one folder.
    const QString bundle = QDir(m_archiveWork->path()).filePath(QStringLiteral("bundle"));
    if (!m_archiveWork->isValid() || !QDir().mkdir(bundle)) {
        log(QStringLiteral("No folder can be made beside ") + m_in.archiveFile +
            QStringLiteral(" - ") + m_archiveWork->errorString());
        return {};
    }
    return QDir::toNativeSeparators(bundle);
}

MigrationOutcome MigrationCommand::execute(const MigrationPlan &plan,
                                           const ProgressReport &progress)
{
    MigrationOutcome outcome = executeInFolder(plan, progress);
    return m_archiveWork ? finishArchive(std::move(outcome)) : outcome;
}

MigrationOutcome MigrationCommand::finishArchive(MigrationOutcome outcome)
{
    if (outcome.saved) {
        log(QStringLiteral("Packing the folder into one file: ") + m_in.archiveFile);
        const ArchiveWriteOutcome written =
            writeBundleArchive(QDir(m_archiveWork->path()).filePath(QStringLiteral("bundle")),
                               m_in.archiveFile, &m_stopRequested, m_archiveWork->path());
        if (written.stopped) {
            log(QStringLiteral("  Stop requested - the unfinished file is removed"));
            log(QStringLiteral("  Migration failed - stopped on request - no file saved"));
            outcome.saved = false;
            outcome.newFilePath.clear();
            outcome.result = MigrationResult::Stopped;
        } else if (written.ok()) {
            log(QStringLiteral("  %1 files, %2 bytes, in %3")
                    .arg(written.files)
                    .arg(written.bytes)
                    .arg(m_in.archiveFile));
            outcome.newFilePath = m_in.archiveFile;
        } else {
            log(QStringLiteral("  ########## ERROR: ") + written.failure);
            log(QStringLiteral("  Packing failed - no file saved"));
            outcome.saved = false;
            outcome.newFilePath.clear();
            outcome.result = MigrationResult::Failed;
        }
    }
    // The folder was only the archive's material.
    m_archiveWork->remove();
    m_archiveWork.reset();
    return outcome;
}

} // namespace tessary
