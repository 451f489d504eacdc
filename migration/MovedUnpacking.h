// Unpacking a moved show on this computer, from its bundle folder or from
// the one .zip file it was packed into: the archive is extracted into a
// folder of its own, sources of another system's kinds become this system's
// counterparts, the "./" paths become this computer's, and whatever the
// collection still names by a Windows path is listed where that cannot be
// reached.
#pragma once

#include "migration/SourceKinds.h"
#include "migration/Unpacking.h"

#include <functional>

namespace tessary {

struct MovedUnpackOutcome
{
    QString failure;         // nothing was unpacked; says why
    bool unreadable = false; // with failure: the archive cannot be read or holds no collection
    QString mediaFolder;     // an archive's files, extracted
    QString collectionFile;  // the bundle's collection file
    QStringList leftOut;     // an archive's links, not extracted
    SystemChange system;
    QStringList windowsPaths; // on a system other than Windows
    UnpackOutcome unpacked;

    bool ok() const { return failure.isEmpty() && unpacked.ok(); }
    // What the unpack log shows beside the paths: the changed sources, the
    // kinds left as they are, OBS Studio's own files, the Windows paths.
    QStringList notes() const;
};

struct MovedUnpackSetting
{
    QString sceneCollectionFolder;
    platform::LocalDateTime at;
    PathStyle style = hostPathStyle();
    ObsSystem system = hostObsSystem();
    std::function<bool(const QString &)> exists = {}; // a file test; the disk's when empty
};

// The collection text of a bundle folder's file bundleFile, unpacked.
MovedUnpackOutcome unpackMovedCollection(const QString &bundleFile, const HeldText &text,
                                         const MovedUnpackSetting &setting);

// The name of the folder an archive is extracted into beside it: the
// collection entry's name without ".json" and " (packed ...)", made a plain
// folder name (no separators, no control characters, no dots or spaces at
// its end, not dots alone); the archive's own name when nothing is left of
// it, and "bundle" when nothing is left of that either.
QString extractionFolderName(const QString &collectionEntry, const QString &archiveFile);

// True for a name ending in ".zip".
bool isBundleArchive(const QString &path);

// archiveFile extracted into mediaFolder (a new folder; when empty, a new
// folder beside the archive named after its collection, " (2)" and on when
// taken), then its collection unpacked. An unpacking that saves no
// collection removes what it extracted.
MovedUnpackOutcome unpackBundleArchive(const QString &archiveFile, const QString &mediaFolder,
                                       const MovedUnpackSetting &setting);

} // namespace tessary
