// Whether the program can start without a display. Help and the version
// are printed before any window system is asked; an analysis for
// --quit-after-analysis runs without one (Qt's offscreen platform); only
// the window itself needs a display, and without one the program says so.
#pragma once

#include <QByteArray>
#include <QString>

namespace tessary {

struct DisplayChoice
{
    // The window system platform to start with; empty: Qt's own choice.
    QByteArray platform;
    // Set when the program cannot go on: what it says before it ends with
    // status 2.
    QString missing;
};

// quitAfterAnalysis: whether a window is shown to a person at all. The
// other arguments are the environment's QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY. On Windows and macOS there is always a display.
DisplayChoice chooseDisplay(bool quitAfterAnalysis, const QByteArray &qpaPlatform,
                            const QByteArray &x11Display, const QByteArray &waylandDisplay);

} // namespace tessary
