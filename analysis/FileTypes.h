// The file types the program knows by their extension: the badge a row shows,
// how the preview treats the file and which picture draws the badge. Adding a
// type is one row in FileTypes.cpp (plus its badge below and its picture
// under resources/icons when it has a badge of its own).
#pragma once

#include "core/PathStyle.h"

#include <QString>
#include <QStringView>

namespace tessary {

// The small picture shown for a row: a file-type badge, the missing-item or
// the folder picture. The window maps it to a real picture.
enum class ItemIcon
{
    None,
    PNG,
    JPG,
    TGA,
    WEBP,
    BMP,
    GIF,
    MKV,
    AVI,
    MPG,
    MP4,
    WMV,
    MOV,
    WEBM,
    FLV,
    TS,
    GP3,
    MP3,
    WAV,
    AC3,
    OGG,
    WMA,
    HTML,
    HTM,
    TXT,
    CUBE,
    LUA,
    PY,
    SHADER,
    EFFECT,
    HLSL,
    Status404,
    StatusDir,
};

// What a file is to the preview.
enum class PreviewRole
{
    None,        // nothing known: the audio picture stays
    Picture,     // loaded and shown as a picture
    Video,       // played with its video area
    Sound,       // played behind the audio picture
    Page,        // a web page of a browser source
    Text,        // the file of a text source
    ColourTable, // a colour lookup table
    Script,      // a script of the scripts tool
    Shader,      // a shader of a shader filter
};

struct FileType
{
    QStringView extension; // upper-cased, with its dot: ".PNG"
    ItemIcon badge;        // None: the row shows no badge
    PreviewRole preview;
    QStringView picture; // the badge's picture resource name; empty without a badge
};

// The rows of the table, in a range-for.
struct FileTypeRows
{
    const FileType *first;
    const FileType *last;
    const FileType *begin() const { return first; }
    const FileType *end() const { return last; }
};

FileTypeRows fileTypes();

// The row of an upper-cased extension with its dot (".PNG"); null for an
// extension outside the table and for no extension.
const FileType *fileTypeOfExtension(QStringView upperExtension);

// The row of path's extension, compared with a to z upper-cased; null when
// the table does not know it.
const FileType *fileTypeOf(QStringView path, PathStyle style);

// The badge for an upper-cased extension with its dot; None for an extension
// outside the table or without a badge (".JPEG", ".FLAC") and for no
// extension.
ItemIcon iconForExtension(QStringView upperExtension);

// How the preview treats path; None for a type the table does not know.
PreviewRole previewRoleOf(QStringView path, PathStyle style);

// The name of icon's picture resource ("png", "status404"); empty for
// ItemIcon::None.
QString pictureNameOf(ItemIcon icon);

} // namespace tessary
