#include "flows/UnpackFlow.h"

#include "migration/SourceKinds.h"

namespace tessary {

MovedUnpackSetting unpackSettingFor(const QString &collectionFile, const HostPaths &paths,
                                    const platform::Clock &clock)
{
    MovedUnpackSetting setting;
    setting.sceneCollectionFolder = paths.saveFolderFor(collectionFile);
    setting.at = clock.now();
    setting.style = paths.style;
    setting.system = obsSystemFor(paths.style);
    return setting;
}

MovedUnpackOutcome unpackLoaded(const LoadedCollection &loaded, const HostPaths &paths,
                                const platform::Clock &clock)
{
    return unpackMovedCollection(loaded.path(), loaded.text(),
                                 unpackSettingFor(loaded.path(), paths, clock));
}

MovedUnpackOutcome unpackArchive(const QString &archiveFile, const QString &mediaFolder,
                                 const HostPaths &paths, const platform::Clock &clock)
{
    return unpackBundleArchive(archiveFile, mediaFolder,
                               unpackSettingFor(archiveFile, paths, clock));
}

} // namespace tessary
