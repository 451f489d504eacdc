// The migration command without a window: copies the media of the loaded
// collection into one target folder, rewrites their paths in a copy of the
// held text, renames the collection and saves the copy as a new collection
// beside the user's others. The loaded file is only read.
//
// An attempt has two halves. prepare() logs the opening lines and asks the
// questions, so it belongs on the user-interface thread; execute() copies,
// rewrites and saves, touching nothing but its own data, the log and the
// progress report, so it may run on any thread.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "core/PathStyle.h"
#include "migration/MigrationLog.h"
#include "migration/MigrationProgress.h"
#include "migration/MigrationQuestions.h"

#include <QString>
#include <atomic>
#include <optional>

namespace tessary {

// The fill colour of the log tab's strip (Rectangle5).
enum class StripColour
{
    Grey,  // start-up and after "Close"
    Green, // the new collection was saved
    Red,   // a path was not found, or a copy failed: nothing saved
};

struct MigrationInputs
{
    Catalogue catalogue; // only read
    HeldText JSONfile;   // the text as loaded; the attempt rewrites a copy
    QString loadedFilePath;
    QString sceneCollectionFolder; // where the new collection is saved
    QString folderDialogStart;     // where the folder dialog opens
    PathStyle style = hostPathStyle();
};

// What the questions decided; execute() carries on from here.
struct MigrationPlan
{
    QString targetFolder;         // disk form, ending with a separator
    QString targetFolderJsonForm; // the same, in the held text's form
    QString migrationSuffix;      // " (migrated Y.M.D.h.m.s)"
    QString newBaseName;
};

struct MigrationOutcome
{
    std::optional<StripColour> colour; // nullopt: left as it was
    HeldText JSONfile;                 // the rewritten text, complete or partial
    bool saved = false;
    QString newFilePath;
    int failedCopies = 0;
    QString saveError; // the system's reason when the new file could not be written
};

class MigrationCommand
{
public:
    MigrationCommand(MigrationInputs inputs, MigrationLog &log, const MigrationClock &clock);

    // From the title line to "Starting file copies...": the refusal, the
    // folder dialog, the two confirmations. nullopt when the attempt ended.
    std::optional<MigrationPlan> prepare(MigrationQuestions &questions);

    // The copies, the path rewriting, the rename and the save.
    MigrationOutcome execute(const MigrationPlan &plan, const ProgressReport &progress = {});

    // A whole attempt, both halves on the calling thread.
    MigrationOutcome run(MigrationQuestions &questions, const ProgressReport &progress = {});

    // The outcome of an attempt that ended in prepare().
    MigrationOutcome unchangedOutcome() const;

    // Asks a running execute() to end after the file it is copying, with
    // nothing saved. Safe from any thread.
    void requestStop() { m_stopRequested = true; }

private:
    void log(const QString &message) { m_log.LogmeMig(message); }

    MigrationInputs m_in;
    MigrationLog &m_log;
    const MigrationClock &m_clock;
    std::atomic<bool> m_stopRequested{false};
};

// " (migrated 2024.3.7.9.5.3)" for 7 March 2024, 09:05:03.
QString migrationSuffixFor(const platform::LocalDateTime &at);

} // namespace tessary
