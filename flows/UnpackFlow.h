// Unpack: a moved bundle's collection with this computer's paths, saved
// beside the user's other collections. The same for the window's button,
// a packed .zip file opened or dropped, and tessary-cli unpack.
#pragma once

#include "analysis/LoadedCollection.h"
#include "core/HostPaths.h"
#include "migration/MovedUnpacking.h"
#include "platform/Clock.h"

namespace tessary {

// Where and when a bundle's collection file is unpacked on this host.
MovedUnpackSetting unpackSettingFor(const QString &collectionFile, const HostPaths &paths,
                                    const platform::Clock &clock);

// Why an unpacking saved no collection to open, in words; empty when it
// saved one.
QString unpackFailure(const MovedUnpackOutcome &moved);

// What an unpacking did, a line each, for the command line's output and the
// window's "Log" tab: the extracted folder, the paths left as they are, the
// notes, the count of resolved paths and what was saved. Why nothing was
// unpacked or saved is unpackFailure's.
QStringList unpackLog(const MovedUnpackOutcome &moved, PathStyle style);

// What the status line adds, after the new collection's analysis, of an
// unpacking that saved one, and the folder its tool tip names; both empty
// when none was saved.
struct UnpackStatus
{
    QString note;
    QString details;
};
UnpackStatus unpackStatus(const MovedUnpackOutcome &moved, PathStyle style);

// The loaded collection, read from a bundle folder, unpacked.
MovedUnpackOutcome unpackLoaded(const LoadedCollection &loaded, const HostPaths &paths,
                                const platform::Clock &clock);

// A packed .zip file: extracted into mediaFolder (empty: a new folder beside
// it), then its collection unpacked.
MovedUnpackOutcome unpackArchive(const QString &archiveFile, const QString &mediaFolder,
                                 const HostPaths &paths, const platform::Clock &clock);

} // namespace tessary
