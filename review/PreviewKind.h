// How the preview shows a file, decided by its extension alone.
#pragma once

#include "core/PathStyle.h"

#include <QString>

namespace tessary {

enum class PreviewKind
{
    StillImage, // loaded and shown as a picture
    Playable,   // played by the media player
    Other,      // the audio picture (or the folder picture for a folder)
};

// The extension is compared with a to z upper-cased. .flac, though the media
// framework could open it, is not among the playable types.
PreviewKind previewKindOf(QStringView path, PathStyle style);

} // namespace tessary
