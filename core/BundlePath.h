// A path relative to a collection file's folder: a value that starts with
// "./" (the convention of collections packed to be moved, which OBS Studio's
// scene collection import understands).
#pragma once

#include "core/PathStyle.h"

#include <QString>

namespace tessary {

// The absolute disk path that value ("./media/a.png") names inside folder,
// or an empty text when it is no such value or would lead outside folder:
// by its text ("./../x", "./a/../../x"), or, in the host's style, on the
// disk, where a link inside the folder may lead out of it. value has real
// letters.
QString bundlePathInside(const QString &value, const QString &folder, PathStyle style);

// True when path, a disk path of this host, still lies inside folder once
// the links of both are resolved; a part that does not exist counts as
// written, a link to nothing as outside.
bool liesReallyInside(const QString &path, const QString &folder);

} // namespace tessary
