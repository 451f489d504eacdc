// The paths a window or command takes from its host: the style in which disk
// paths are spelled and the folders that dialogs start in. The program uses
// the host's own; tests give another style and folders of their own.
#pragma once

#include "core/PathStyle.h"
#include "core/TextBridge.h"
#include "platform/Environment.h"

#include <QString>

namespace tessary {

struct HostPaths
{
    PathStyle style = hostPathStyle();
    // The user's scene collection folder: the open dialog starts there and
    // new collections are saved there.
    QString sceneCollectionFolder;
    // Where the migration's folder dialog opens.
    QString migrationStartFolder;

    static HostPaths ofThisHost()
    {
        return {hostPathStyle(), fromU16(platform::sceneCollectionFolder()),
                fromU16(platform::migrationStartFolder())};
    }
};

} // namespace tessary
