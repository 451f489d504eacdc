/*
 * Collects from the loaded collection and the host's folders what one migrate or pack attempt
 * works on.
 */
#include "flows/MigrationFlow.h"

namespace tessary {

MigrationInputs migrationInputsFor(const LoadedCollection &loaded, const HostPaths &paths,
                                   MigrationKind kind, const QString &archiveFile)
{
    MigrationInputs inputs{loaded.catalogue(),
                           loaded.text(),
                           loaded.path(),
                           paths.saveFolderFor(loaded.path()),
                           paths.migrationStartFolder,
                           paths.style};
    // Both pack kinds set pack; an archiveFile given with another kind than PackIntoFile is
    // ignored.
    inputs.pack = kind != MigrationKind::Migrate;
    if (kind == MigrationKind::PackIntoFile)
        inputs.archiveFile = archiveFile;
    return inputs;
}

} // namespace tessary
