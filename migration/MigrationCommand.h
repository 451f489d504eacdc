// The migration command without a window: copies the media of the loaded
// collection into one target folder, rewrites their paths in a copy of the
// held text, renames the collection and saves the copy as a new collection
// beside the user's others. The loaded file is only read.
//
// An attempt has two halves. prepare() logs the opening lines and asks the
// questions, so it belongs on the user-interface thread; execute() copies,
// rewrites and saves, touching nothing but its own data, the log and the
// progress report, so it may run on any thread; requestStop() may be called
// from any other thread meanwhile.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "core/PathStyle.h"
#include "migration/CopiesAhead.h"
#include "migration/MigrationLog.h"
#include "migration/MigrationProgress.h"
#include "migration/MigrationQuestions.h"
#include "migration/TargetNames.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <optional>

namespace tessary {

class WorkFolder;

// What a user can do when missing items keep a migration from starting.
inline const QString kWayPastMissingItems =
    QStringLiteral("Find them with Locate missing files..., or remove them from the collection "
                   "in OBS Studio");

// How an attempt ended.
enum class MigrationResult
{
    Saved,   // the new collection was saved
    Failed,  // a copy or the save failed: nothing saved
    Refused, // not started: items are missing, or the user declined
    Stopped, // stopped on request after a file: nothing saved
};

struct MigrationInputs
{
    Catalogue catalogue; // only read
    HeldText JSONfile;   // the text as loaded; the attempt rewrites a copy
    QString loadedFilePath;
    QString sceneCollectionFolder; // where the new collection is saved
    QString folderDialogStart;     // where the folder dialog opens
    PathStyle style = hostPathStyle();
    // Pack for another computer: the chosen folder becomes a bundle that can
    // be moved anywhere, the media in its "media" folder, each named
    // "./media/NAME" in the new collection, which is saved in the bundle
    // with " (packed ...)" instead of beside the user's collections.
    bool pack = false;
    // Pack into this one new .zip file instead of a folder: the bundle is
    // made in a temporary folder beside it, which goes once it is archived.
    QString archiveFile = {};
    // Files copied at once: each is copied ahead of its row and takes its
    // name when the row comes. 0 copies each file when its row comes.
    int copyThreads = CopiesAhead::defaultThreads();
};

// What the questions decided; execute() carries on from here.
struct MigrationPlan
{
    QString targetFolder;    // disk form, ending with a separator
    QString saveFolder;      // where the new collection is saved
    QString migrationSuffix; // " (migrated Y.M.D.h.m.s)"
    QString newBaseName;
};

struct MigrationOutcome
{
    MigrationResult result = MigrationResult::Refused;
    HeldText JSONfile; // the rewritten text, complete or partial; saved when saved
    bool saved = false;
    QString newFilePath; // the name the new file took, " (2)" and so on included
    int failedCopies = 0;
    int copiedItems = 0;  // files and folders placed in the target folder
    QString targetFolder; // where they lie; empty when no folder was chosen
    QString saveError;    // the system's reason when the new file could not be written
};

class MigrationCommand
{
public:
    MigrationCommand(MigrationInputs inputs, MigrationLog &log, const platform::Clock &clock);

    // From the title line to "Starting file copies...": the refusal, the
    // folder dialog, the two confirmations. nullopt when the attempt ended.
    std::optional<MigrationPlan> prepare(MigrationQuestions &questions);

    // The copies, the path rewriting, the rename and the save.
    MigrationOutcome execute(const MigrationPlan &plan, const ProgressReport &progress = {});

    // A whole attempt, both halves on the calling thread.
    MigrationOutcome run(MigrationQuestions &questions, const ProgressReport &progress = {});

    // The outcome of an attempt that ended in prepare().
    MigrationOutcome unchangedOutcome() const;

    // Ends a running execute(): the copy in progress is cut short and its
    // unfinished file removed, nothing further is copied and nothing is
    // saved. Safe from any thread, a signal watcher's included.
    void requestStop() { m_stopRequested.store(true); }

private:
    struct Attempt; // what one execute() works on
    enum class RowCopy
    {
        Done, // copied, or failed and counted
        Stopped,
    };

    void log(const QString &message) { m_log.LogmeMig(message); }
    // Packing into one file: the folder the bundle is made in (empty when
    // the file exists already), and the archive made of it.
    QString archiveWorkFolder();
    MigrationOutcome executeInFolder(const MigrationPlan &plan, const ProgressReport &progress);
    MigrationOutcome finishArchive(MigrationOutcome outcome);
    // Why a text that cannot be written back unchanged is never migrated.
    QStringList encodingRefusal() const;
    // The log shows paths and names with real letters; the text keeps its form.
    QString shown(const QString &inText) const;
    // A value in the form the held text spells it.
    QString inTextForm(const QString &value) const;

    // The steps of execute(), in their order. targetName gets the row's new
    // name in the target folder; it stays empty when the path is kept.
    RowCopy copyRow(Attempt &attempt, const QString &source, QString &targetName);
    RowCopy moveWithFolder(Attempt &attempt, const TSource &item, QString &targetName);
    // The name of a file or folder that lies directly in the target folder
    // already, which is then used where it is; nullopt for any other.
    std::optional<QString> placedAlready(Attempt &attempt, const QString &path, bool isFolder);
    TargetNames::Choice chooseTarget(Attempt &attempt, const QString &source, bool isFolder,
                                     const QStringList *treeFiles = nullptr);
    RowCopy copyFileRow(Attempt &attempt, const QString &source, const TargetNames::Choice &target);
    RowCopy copyFolderRow(Attempt &attempt, const QString &source,
                          const TargetNames::Choice &target);
    bool rewriteRowPath(Attempt &attempt, const TSource &item, const QString &targetName);
    bool saveFolderWritable(Attempt &attempt);
    bool renameCollection(Attempt &attempt);
    MigrationOutcome save(Attempt &attempt);
    void writeBundleReadme(const MigrationPlan &plan, const QString &collectionFile);
    // Every ending that saves nothing: the closing lines, then the strip red.
    MigrationOutcome endInFailure(Attempt &attempt, const QStringList &closingLines,
                                  MigrationResult result = MigrationResult::Failed);

    MigrationInputs m_in;
    MigrationLog &m_log;
    const platform::Clock &m_clock;
    std::atomic<bool> m_stopRequested{false};
    // The strip's colour when prepare() refused the attempt; nullopt leaves it.
    MigrationResult m_refusal = MigrationResult::Refused;
    std::shared_ptr<WorkFolder> m_archiveWork; // removed with the command
};

// True when the catalogue has rows that could move and the user excluded
// every one of them.
bool everyMovableRowExcluded(const Catalogue &catalogue);

// " (migrated 2024.3.7.9.5.3)" for 7 March 2024, 09:05:03.
QString migrationSuffixFor(const platform::LocalDateTime &at);

} // namespace tessary
