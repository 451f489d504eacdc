// Paths of a collection packed to be moved: a path that starts with "./"
// names a file relative to the collection file's folder (the convention
// OBS Studio's scene collection import understands). Packing writes such
// values; unpacking turns them back into absolute paths of this computer,
// but only where the path stays inside that folder.
#pragma once

#include "analysis/Catalogue.h"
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

// text with every "./" path of catalogue (the analysis of text, made in
// folder) that stays inside folder replaced by the absolute path it names,
// in the text's own form. Only the paths the analysis reads as files or
// folders change: another value that starts with "./", such as a text
// source's text, stays as it is.
ResolvedBundle resolveBundlePaths(const HeldText &text, const Catalogue &catalogue,
                                  const QString &folder, PathStyle style);

// True when a path of the catalogue is relative to its collection's folder
// ("./..."), as a packed collection names its media: it can be unpacked.
bool isBundlePath(const TSource &row);
bool namesBundlePaths(const Catalogue &catalogue);

} // namespace tessary
