// A path relative to a collection file's folder: a value that starts with
// "./" (the convention of collections packed to be moved, which OBS Studio's
// scene collection import understands).
#pragma once

#include "core/PathStyle.h"

#include <QString>

namespace tessary {

// The absolute disk path that value ("./media/a.png") names inside folder,
// or an empty text when it is no such value or would lead outside folder
// ("./../x", "./a/../../x"). value has real letters.
QString bundlePathInside(const QString &value, const QString &folder, PathStyle style);

} // namespace tessary
