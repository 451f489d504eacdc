// What a drop on the window hands over.
#pragma once

#include "core/PathStyle.h"

#include <QString>

class QMimeData;

namespace tessary {

// The local file of a drop of exactly one ".json", ".bak" or packed ".zip" file, as the
// system gives it (Windows style: C:/..., never /C:/...); empty for every
// other drop (several files, another kind of file, a remote address).
QString droppedCollection(const QMimeData *data, PathStyle style);

} // namespace tessary
