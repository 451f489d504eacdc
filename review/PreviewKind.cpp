#include "review/PreviewKind.h"

#include "core/PathParts.h"

#include <algorithm>
#include <array>

namespace tessary {

namespace {

constexpr std::array<QStringView, 7> kStillImages = {
    u".PNG", u".TGA", u".JPG", u".WEBP", u".JPEG", u".BMP", u".GIF",
};

constexpr std::array<QStringView, 15> kPlayable = {
    u".MKV",  u".AVI", u".MPG", u".MP3", u".MP4", u".WMV", u".MOV", u".WAV",
    u".WEBM", u".FLV", u".TS",  u".AC3", u".OGG", u".WMA", u".3GP",
};

template <std::size_t N>
bool contains(const std::array<QStringView, N> &list, const QString &extension)
{
    return std::find(list.begin(), list.end(), extension) != list.end();
}

} // namespace

PreviewKind previewKindOf(QStringView path, PathStyle style)
{
    const QString extension = upperExtensionOf(path, style);
    if (contains(kStillImages, extension))
        return PreviewKind::StillImage;
    if (contains(kPlayable, extension))
        return PreviewKind::Playable;
    return PreviewKind::Other;
}

} // namespace tessary
