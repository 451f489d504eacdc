/*
 * Answers questions about file types from one constant table, walking it row by row up to the
 * first match. Lookups by path reduce the path to its upper-cased extension and end in
 * fileTypeOfExtension, whose null the badge and preview lookups turn into None. pictureNameOf goes
 * the other way, from badge to row, and relies on the compile-time check that gives each file
 * badge exactly one row.
 */
#include "analysis/FileTypes.h"

#include "core/PathParts.h"

#include <iterator>

namespace tessary {

namespace {

using R = PreviewRole;

// Pictures, video and sound first; then the pages, texts, colour tables,
// scripts and shaders that sources and filters read. .JPEG is shown as a
// picture but has no badge of its own.
constexpr FileType kFileTypes[] = {
    {u".PNG", ItemIcon::PNG, R::Picture, u"png"},
    {u".JPG", ItemIcon::JPG, R::Picture, u"jpg"},
    {u".JPEG", ItemIcon::None, R::Picture, u""},
    {u".TGA", ItemIcon::TGA, R::Picture, u"tga"},
    {u".WEBP", ItemIcon::WEBP, R::Picture, u"webp"},
    {u".BMP", ItemIcon::BMP, R::Picture, u"bmp"},
    {u".GIF", ItemIcon::GIF, R::Picture, u"gif"},
    {u".MKV", ItemIcon::MKV, R::Video, u"mkv"},
    {u".AVI", ItemIcon::AVI, R::Video, u"avi"},
    {u".MPG", ItemIcon::MPG, R::Video, u"mpg"},
    {u".MP4", ItemIcon::MP4, R::Video, u"mp4"},
    {u".WMV", ItemIcon::WMV, R::Video, u"wmv"},
    {u".MOV", ItemIcon::MOV, R::Video, u"mov"},
    {u".WEBM", ItemIcon::WEBM, R::Video, u"webm"},
    {u".FLV", ItemIcon::FLV, R::Video, u"flv"},
    {u".TS", ItemIcon::TS, R::Video, u"ts"},
    {u".3GP", ItemIcon::GP3, R::Video, u"gp3"},
    {u".MP3", ItemIcon::MP3, R::Sound, u"mp3"},
    {u".WAV", ItemIcon::WAV, R::Sound, u"wav"},
    {u".AC3", ItemIcon::AC3, R::Sound, u"ac3"},
    {u".OGG", ItemIcon::OGG, R::Sound, u"ogg"},
    {u".WMA", ItemIcon::WMA, R::Sound, u"wma"},
    {u".HTML", ItemIcon::HTML, R::Page, u"html"},
    {u".HTM", ItemIcon::HTM, R::Page, u"htm"},
    {u".TXT", ItemIcon::TXT, R::Text, u"txt"},
    {u".CUBE", ItemIcon::CUBE, R::ColourTable, u"cube"},
    {u".LUA", ItemIcon::LUA, R::Script, u"lua"},
    {u".PY", ItemIcon::PY, R::Script, u"py"},
    {u".SHADER", ItemIcon::SHADER, R::Shader, u"shader"},
    {u".EFFECT", ItemIcon::EFFECT, R::Shader, u"effect"},
    {u".HLSL", ItemIcon::HLSL, R::Shader, u"hlsl"},
};

// Every file badge of ItemIcon has exactly one row, so a badge added to the
// enum without its row does not build.
constexpr bool everyBadgeHasOneRow()
{
    // Relies on the enum's order: a file badge placed before PNG or after Status404 would escape
    // the check. None lies outside the range, so the .JPEG row does not count.
    for (int badge = int(ItemIcon::PNG); badge < int(ItemIcon::Status404); ++badge) {
        int rows = 0;
        for (const FileType &type : kFileTypes)
            rows += int(type.badge) == badge ? 1 : 0;
        // Catches a forgotten row (0) as well as a badge used twice (2).
        if (rows != 1)
            return false;
    }
    return true;
}
static_assert(everyBadgeHasOneRow(), "each file badge needs one row in kFileTypes");

} // namespace

FileTypeRows fileTypes()
{
    // Points into the constant table, so the rows stay valid for the whole run.
    return {std::begin(kFileTypes), std::end(kFileTypes)};
}

const FileType *fileTypeOfExtension(QStringView upperExtension)
{
    if (upperExtension.isEmpty())
        return nullptr;
    for (const FileType &type : kFileTypes) {
        // An exact comparison: ".PNG" finds its row, while ".png" or "PNG" gives null.
        if (upperExtension == type.extension)
            return &type;
    }
    return nullptr;
}

const FileType *fileTypeOf(QStringView path, PathStyle style)
{
    return fileTypeOfExtension(upperExtensionOf(path, style));
}

ItemIcon iconForExtension(QStringView upperExtension)
{
    const FileType *type = fileTypeOfExtension(upperExtension);
    return type ? type->badge : ItemIcon::None;
}

PreviewRole previewRoleOf(QStringView path, PathStyle style)
{
    const FileType *type = fileTypeOf(path, style);
    // "a.jpeg" gives Picture although its row has no badge, so a None badge does not mean an
    // unknown type.
    return type ? type->preview : PreviewRole::None;
}

QString pictureNameOf(ItemIcon icon)
{
    switch (icon) {
    // These three values are settled before the walk, as no file badge row stands for them.
    case ItemIcon::None:
        return {};
    case ItemIcon::Status404:
        return QStringLiteral("status404");
    case ItemIcon::StatusDir:
        return QStringLiteral("statusdir");
    default:
        break;
    }
    for (const FileType &type : kFileTypes) {
        if (type.badge == icon)
            return type.picture.toString();
    }
    // Not reached by any badge of the enum, since each file badge has its row.
    return {};
}

} // namespace tessary
