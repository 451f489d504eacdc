// `tessary-cli migrate FILE TARGET_FOLDER`: the migration without a window.
// It opens the collection as the window does, answers the folder dialog with
// TARGET_FOLDER and both confirmations with yes, and writes the log lines as
// they come. The new collection goes to the user's scene collection folder.
#pragma once

#include <QString>
#include <functional>

namespace tessary {

using TextLineSink = std::function<void(const QString &line)>;

enum MigrateExitStatus
{
    MigrationSaved = 0,
    MigrationNotSaved = 1,
};

// writeLine gets every log line, writeError the reason when the file could
// not be opened as a collection. sceneCollectionFolder empty: the user's.
int runMigrateCommandLine(const QString &file, const QString &targetFolder,
                          const TextLineSink &writeLine, const TextLineSink &writeError,
                          const QString &sceneCollectionFolder = {});

} // namespace tessary
