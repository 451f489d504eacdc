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

// The loaded collection, read from a bundle folder, unpacked.
MovedUnpackOutcome unpackLoaded(const LoadedCollection &loaded, const HostPaths &paths,
                                const platform::Clock &clock);

// A packed .zip file: extracted into mediaFolder (empty: a new folder beside
// it), then its collection unpacked.
MovedUnpackOutcome unpackArchive(const QString &archiveFile, const QString &mediaFolder,
                                 const HostPaths &paths, const platform::Clock &clock);

} // namespace tessary
