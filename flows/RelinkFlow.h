// Relink: the loaded text with the paths the user accepted (analysed again
// as the loaded collection), and "Save as new collection" of that text
// beside the user's other collections.
#pragma once

#include "analysis/LoadedCollection.h"
#include "analysis/NewCollectionFile.h"
#include "core/HostPaths.h"
#include "platform/Clock.h"
#include "relink/Relinking.h"

namespace tessary {

// The loaded text with choices applied; every other byte stays.
RelinkedText relinkLoaded(const LoadedCollection &loaded, const RelinkChoices &choices,
                          PathStyle style);

// The loaded collection's text, saved as "NAME (relinked DATE).json" in the
// collection folder the loaded file came from.
SavedCollection saveRelinked(LoadedCollection &loaded, const HostPaths &paths,
                             const platform::Clock &clock);

} // namespace tessary
