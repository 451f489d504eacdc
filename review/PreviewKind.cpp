/*
 * Turns the role previewRoleOf gives a path into what the preview pane acts on: how to show it,
 * whether it needs a video area, and which words name it.
 */
#include "review/PreviewKind.h"

namespace tessary {

PreviewKind previewKindOf(QStringView path, PathStyle style)
{
    switch (previewRoleOf(path, style)) {
    case PreviewRole::Picture:
        return PreviewKind::StillImage;
    case PreviewRole::Video:
    case PreviewRole::Sound:
        return PreviewKind::Playable;
    // Page, Text and None all land here; the pane then looks for words through fileRoleOf.
    default:
        return PreviewKind::Other;
    }
}

bool isSoundOnly(QStringView path, PathStyle style)
{
    return previewRoleOf(path, style) == PreviewRole::Sound;
}

FileRole fileRoleOf(QStringView path, PathStyle style)
{
    const PreviewRole role = previewRoleOf(path, style);
    // A role survives only if describeFileRole has a sentence for it: Script stays Script, Picture
    // becomes None.
    return describeFileRole(role).isEmpty() ? PreviewRole::None : role;
}

QString describeFileRole(FileRole role)
{
    switch (role) {
    case PreviewRole::None:
    case PreviewRole::Picture:
    case PreviewRole::Video:
    case PreviewRole::Sound:
        return {};
    case PreviewRole::Page:
        return QStringLiteral("A web page, shown by a browser source");
    case PreviewRole::Text:
        return QStringLiteral("A text file, read by a text source");
    case PreviewRole::ColourTable:
        return QStringLiteral("A colour lookup table (LUT), applied by a colour grading filter");
    case PreviewRole::Script:
        return QStringLiteral("A script, run by the scripts tool of OBS Studio");
    case PreviewRole::Shader:
        return QStringLiteral("A shader, run by a shader filter");
    }
    // Without a default above, compilers can warn about a role lacking its case.
    return {};
}

} // namespace tessary
