/*
 * Applies accepted path choices to the loaded text and saves that text as a new collection file.
 */
#include "flows/RelinkFlow.h"

#include "core/NewCollectionNames.h"

namespace tessary {

RelinkedText relinkLoaded(const LoadedCollection &loaded, const RelinkChoices &choices,
                          PathStyle style)
{
    return relinkText(loaded.text(), loaded.catalogue(), choices, style);
}

SavedCollection saveRelinked(LoadedCollection &loaded, const HostPaths &paths,
                             const platform::Clock &clock)
{
    const SavedCollection saved = saveAsNewCollection(
        loaded.text(), loaded.path(), paths.saveFolderFor(loaded.path()),
        newCollectionSuffix(QStringLiteral("relinked"), clock.now()), paths.style);
    // After a failed save relinkSaved is not called, so the collection is not told that its relink
    // reached the disk.
    if (saved.saved)
        loaded.relinkSaved();
    return saved;
}

} // namespace tessary
