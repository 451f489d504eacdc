// Saving a relinked collection as a new one beside the user's others, named
// like the loaded file with " (relinked Y.M.D.h.m.s)", its "name" member
// marked the same way. The loaded file is never written.
#pragma once

#include "analysis/HeldText.h"
#include "core/PathStyle.h"
#include "platform/Clock.h"

#include <QString>

namespace tessary {

// " (relinked 2024.3.7.9.5.3)" for 7 March 2024, 09:05:03.
QString relinkSuffixFor(const platform::LocalDateTime &at);

struct SavedCollection
{
    bool saved = false;
    QString path;  // the new file
    QString error; // why nothing was saved
};

// Writes text, with its top-level "name" marked by suffix, into
// sceneCollectionFolder under the loaded file's name without extension plus
// suffix and ".json", in the text's encoding, atomically.
SavedCollection saveAsNewCollection(const HeldText &text, const QString &loadedFile,
                                    const QString &sceneCollectionFolder, const QString &suffix,
                                    PathStyle style);

} // namespace tessary
