// How the preview shows a file, decided by its extension alone.
#pragma once

#include "analysis/FileTypes.h"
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

// Played behind the audio picture, without a video area.
bool isSoundOnly(QStringView path, PathStyle style);

// What a file that the preview neither shows nor plays is to OBS Studio:
// Page, Text, ColourTable, Script, Shader, else None.
using FileRole = PreviewRole;

FileRole fileRoleOf(QStringView path, PathStyle style);

// One sentence saying what such a file is; empty for the other roles.
QString describeFileRole(FileRole role);

} // namespace tessary
