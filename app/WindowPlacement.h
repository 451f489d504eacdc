// Where the main window opens on a screen: at its designed size where that
// fits, else as large as the screen's free area allows, never below its
// minimum, with the frame inside the free area.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace tessary {

// available: the screen's area free of task bars and docks; frame: the
// window frame's margins around the client area. Returns the client area's
// geometry, centred in the free area, or at its top left corner when even
// the minimum does not fit, so that the title bar stays reachable.
QRect windowPlacement(const QRect &available, QSize designedClient, QSize minimumClient,
                      const QMargins &frame);

// The frame's margins as the window system reports them, or, while it does
// not know them yet (before the window is first mapped), those of a usual
// title bar and border.
QMargins expectedFrame(const QMargins &reported);

} // namespace tessary
