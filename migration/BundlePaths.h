// Paths of a collection packed to be moved: a string value that starts with
// "./" names a file relative to the collection file's folder (the convention
// OBS Studio's scene collection import understands). Packing writes such
// values; unpacking turns them back into absolute paths of this computer,
// but only where the path stays inside that folder.
#pragma once

#include "analysis/HeldText.h"
#include "core/BundlePath.h"
#include "core/PathStyle.h"

#include <QString>
#include <QStringList>

namespace tessary {

struct ResolvedBundle
{
    HeldText JSONfile;
    QStringList resolved; // the "./" values now absolute, with real letters
    QStringList leftAsIs; // "./" values that would lead outside the folder
};

// text with every "./" value that stays inside folder replaced by the
// absolute path it names, in the text's own form.
ResolvedBundle resolveBundlePaths(const HeldText &text, const QString &folder, PathStyle style);

} // namespace tessary
