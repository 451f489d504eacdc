/*
 * Turns a file extension into the badge of its file type through a fixed table and one lookup over
 * it. The lookup goes through the entries in order and returns the first whose text equals the
 * argument exactly, so it neither folds case nor trims anything itself.
 */
#include "analysis/ItemIconTable.h"

namespace tessary {

namespace {

struct Badge
{
    const char16_t *extension;
    ItemIcon icon;
};

// Pictures, sound and video first; then the pages, texts, colour tables,
// scripts and shaders that sources and filters read.
constexpr Badge kBadges[] = {
    {u".PNG", ItemIcon::PNG},       {u".JPG", ItemIcon::JPG},       {u".TGA", ItemIcon::TGA},
    {u".WEBP", ItemIcon::WEBP},     {u".BMP", ItemIcon::BMP},       {u".GIF", ItemIcon::GIF},
    {u".MKV", ItemIcon::MKV},       {u".AVI", ItemIcon::AVI},       {u".MPG", ItemIcon::MPG},
    {u".MP3", ItemIcon::MP3},       {u".MP4", ItemIcon::MP4},       {u".WMV", ItemIcon::WMV},
    {u".MOV", ItemIcon::MOV},       {u".WAV", ItemIcon::WAV},       {u".WEBM", ItemIcon::WEBM},
    {u".FLV", ItemIcon::FLV},       {u".TS", ItemIcon::TS},         {u".AC3", ItemIcon::AC3},
    {u".OGG", ItemIcon::OGG},       {u".WMA", ItemIcon::WMA},       {u".3GP", ItemIcon::GP3},
    {u".HTML", ItemIcon::HTML},     {u".HTM", ItemIcon::HTM},       {u".TXT", ItemIcon::TXT},
    {u".CUBE", ItemIcon::CUBE},     {u".LUA", ItemIcon::LUA},       {u".PY", ItemIcon::PY},
    {u".SHADER", ItemIcon::SHADER}, {u".EFFECT", ItemIcon::EFFECT}, {u".HLSL", ItemIcon::HLSL},
};

} // namespace

ItemIcon iconForExtension(QStringView upperExtension)
{
    for (const Badge &badge : kBadges) {
        // The table holds bare pointers, so the view takes its length from the closing zero. Whole
        // strings are compared: ".TS" does not match a longer ".TSX".
        if (upperExtension == QStringView(badge.extension))
            return badge.icon;
    }
    return ItemIcon::None;
}

} // namespace tessary
