/*
 * Picks the window system from the arguments alone and reads no environment itself, so the same
 * inputs give the same answer on a given system.
 */
#include "app/StartupDisplay.h"

#include <QtGlobal>

namespace tessary {

DisplayChoice chooseDisplay(bool quitAfterAnalysis, const QByteArray &qpaPlatform,
                            const QByteArray &x11Display, const QByteArray &waylandDisplay)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    Q_UNUSED(quitAfterAnalysis)
    Q_UNUSED(qpaPlatform)
    Q_UNUSED(x11Display)
    Q_UNUSED(waylandDisplay)
    return {};
#else
    // A platform chosen by the user is theirs to answer for.
    if (!qpaPlatform.isEmpty() || !x11Display.isEmpty() || !waylandDisplay.isEmpty())
        return {};
    // Here all three variables are empty; an unset one and one set to nothing count alike.
    // Quitting after the analysis needs no visible window.
    if (quitAfterAnalysis)
        return {QByteArrayLiteral("offscreen"), {}};
    return {{},
            QStringLiteral("No display to show the window on (neither DISPLAY nor "
                           "WAYLAND_DISPLAY is set). Without one, use --quit-after-analysis "
                           "FILE or tessary-cli.\n")};
#endif
}

} // namespace tessary
