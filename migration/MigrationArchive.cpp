// Packing into one .zip file: the bundle is made as a folder in a temporary
// folder beside the file, then archived, and the temporary folder goes.
#include "migration/BundleArchive.h"
#include "migration/MigrationCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessary {

QString MigrationCommand::archiveWorkFolder()
{
    const QFileInfo archive(m_in.archiveFile);
    if (archive.exists() || archive.isSymLink()) {
        log(QStringLiteral("The file ") + m_in.archiveFile +
            QStringLiteral(" already exists - nothing packed, choose a new name"));
        return {};
    }
    m_archiveWork =
        std::make_shared<QTemporaryDir>(archive.absolutePath() + QStringLiteral("/.") +
                                        archive.fileName() + QStringLiteral(".packing-XXXXXX"));
    if (!m_archiveWork->isValid()) {
        log(QStringLiteral("No folder can be made beside ") + m_in.archiveFile +
            QStringLiteral(" - ") + m_archiveWork->errorString());
        return {};
    }
    return QDir::toNativeSeparators(m_archiveWork->path());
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
            writeBundleArchive(m_archiveWork->path(), m_in.archiveFile);
        if (written.ok()) {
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
