// The small pictures of the review list's rows, drawn from the SVG resources.
#pragma once

#include "analysis/FileTypes.h"

#include <QPixmap>

namespace tessary {

// The picture for icon, size x size device-independent pixels; null for
// ItemIcon::None. Each picture is drawn once per size and then reused.
QPixmap itemPicture(ItemIcon icon, int size);

} // namespace tessary
