// Saving a changed collection text as a new collection (relinked, unpacked):
// named like the loaded file with a time-stamped suffix, its "name" member
// marked the same way, written atomically in the text's encoding. The
// loaded file is never written.
#pragma once

#include "analysis/HeldText.h"
#include "core/PathStyle.h"

#include <QString>

namespace tessary {

struct SavedCollection
{
    bool saved = false;
    QString path;  // the new file: the name it took, " (2)" and so on included
    QString error; // why nothing was saved
};

// Writes text, with suffix on its top-level "name", into folder under the
// loaded file's name without extension plus suffix and ".json". A suffix
// that the program gave with formerWord (" (packed ...)") is dropped from
// both names first. A file name that is taken gets " (2)", " (3)" and so on
// before ".json"; nothing is ever replaced.
SavedCollection saveAsNewCollection(const HeldText &text, const QString &loadedFile,
                                    const QString &folder, const QString &suffix, PathStyle style,
                                    const QString &formerWord = {});

} // namespace tessary
