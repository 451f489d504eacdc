/*
 * Fits the client size to the screen first and then centres client and frame together, so the
 * returned position is the client's, moved in by the frame.
 */
#include "app/WindowPlacement.h"

#include <algorithm>

namespace tessary {

QRect windowPlacement(const QRect &available, QSize designedClient, QSize minimumClient,
                      const QMargins &frame)
{
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = available.size() - frameExtra;
    // The minimum comes last and wins: with 600 pixels of room, 800 designed and 700 minimum, the
    // width is 700.
    const QSize client = designedClient.boundedTo(room).expandedTo(minimumClient);
    const QSize outer = client + frameExtra;
    const int left = available.left() + std::max(0, (available.width() - outer.width()) / 2);
    const int top = available.top() + std::max(0, (available.height() - outer.height()) / 2);
    return {QPoint(left + frame.left(), top + frame.top()), client};
}

QMargins expectedFrame(const QMargins &reported)
{
    if (!reported.isNull())
        return reported;
    // A title bar and thin borders, as most desktops draw them.
    return {8, 31, 8, 8};
}

} // namespace tessary
