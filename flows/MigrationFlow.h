// Migrate and pack: what an attempt is given, taken from the loaded
// collection and the host's folders. The window runs the attempt in the
// background (MigrationController), the command line at once; both start it
// from these inputs.
#pragma once

#include "analysis/LoadedCollection.h"
#include "core/HostPaths.h"
#include "migration/MigrationCommand.h"

namespace tessary {

enum class MigrationKind
{
    Migrate,      // into a folder the user chooses; paths point there
    Pack,         // into a bundle folder that can be moved to another computer
    PackIntoFile, // into one .zip file to send
};

// archiveFile: the .zip file of PackIntoFile, in native form.
MigrationInputs migrationInputsFor(const LoadedCollection &loaded, const HostPaths &paths,
                                   MigrationKind kind, const QString &archiveFile = {});

} // namespace tessary
