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

// What a file that the preview neither shows nor plays is to OBS Studio,
// decided by its extension alone.
enum class FileRole
{
    None,        // nothing known: the audio picture stays
    Page,        // .html, .htm
    Text,        // .txt
    ColourTable, // .cube
    Script,      // .lua, .py
    Shader,      // .shader, .effect, .hlsl
};

FileRole fileRoleOf(QStringView path, PathStyle style);

// One sentence saying what such a file is; empty for FileRole::None.
QString describeFileRole(FileRole role);

} // namespace tessary
