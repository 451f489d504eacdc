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

struct Role
{
    QStringView extension;
    FileRole role;
};

constexpr Role kRoles[] = {
    {u".HTML", FileRole::Page},        {u".HTM", FileRole::Page},      {u".TXT", FileRole::Text},
    {u".CUBE", FileRole::ColourTable}, {u".LUA", FileRole::Script},    {u".PY", FileRole::Script},
    {u".SHADER", FileRole::Shader},    {u".EFFECT", FileRole::Shader}, {u".HLSL", FileRole::Shader},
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

FileRole fileRoleOf(QStringView path, PathStyle style)
{
    const QString extension = upperExtensionOf(path, style);
    for (const Role &role : kRoles) {
        if (extension == role.extension)
            return role.role;
    }
    return FileRole::None;
}

QString describeFileRole(FileRole role)
{
    switch (role) {
    case FileRole::None:
        return {};
    case FileRole::Page:
        return QStringLiteral("A web page, shown by a browser source");
    case FileRole::Text:
        return QStringLiteral("A text file, read by a text source");
    case FileRole::ColourTable:
        return QStringLiteral("A colour lookup table (LUT), applied by a colour grading filter");
    case FileRole::Script:
        return QStringLiteral("A script, run by the scripts tool of OBS Studio");
    case FileRole::Shader:
        return QStringLiteral("A shader, run by a shader filter");
    }
    return {};
}

} // namespace tessary
