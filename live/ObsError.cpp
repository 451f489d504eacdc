/*
 * Maps an error code and an optional detail to the one sentence the user reads. The result depends
 * on these two arguments alone. The detail reaches the text only for a message over the size
 * limit, a refused request and the catch-all; in the other cases it is ignored.
 */
#include "live/ObsError.h"

namespace tessary {

QString obsErrorText(ObsError error, const QString &detail)
{
    switch (error) {
    // No error gives the empty string, so a caller can test the text itself.
    case ObsError::None:
        return {};
    case ObsError::NotRunning:
        return QStringLiteral("OBS Studio is not running.");
    case ObsError::ServerOff:
        return QStringLiteral("OBS Studio's WebSocket server is switched off (OBS Studio: Tools, "
                              "WebSocket Server Settings).");
    case ObsError::PasswordNeeded:
        return QStringLiteral("OBS Studio asks for its WebSocket password.");
    case ObsError::WrongPassword:
        return QStringLiteral("OBS Studio refused the WebSocket password.");
    case ObsError::OldProtocol:
        return QStringLiteral("This OBS Studio does not speak WebSocket protocol 5; OBS Studio 28 "
                              "or later is needed.");
    case ObsError::Dropped:
        return QStringLiteral("The connection to OBS Studio was lost.");
    case ObsError::NotJson:
        return QStringLiteral("OBS Studio sent a reply that is not JSON.");
    case ObsError::TimedOut:
        return QStringLiteral("OBS Studio did not answer in time.");
    case ObsError::TooLarge:
        // The detail is the limit as finished text, unit included: "16 MB" gives "larger than 16
        // MB". Without it the sentence names no size.
        return detail.isEmpty()
                   ? QStringLiteral("OBS Studio sent a message too large to read; the connection "
                                    "was closed.")
                   : QStringLiteral("OBS Studio sent a message larger than %1; the connection "
                                    "was closed.")
                         .arg(detail);
    case ObsError::RequestFailed:
        return detail.isEmpty() ? QStringLiteral("OBS Studio refused the request.")
                                : QStringLiteral("OBS Studio refused the request: %1").arg(detail);
    case ObsError::Other:
        return QStringLiteral("Cannot reach OBS Studio: %1").arg(detail);
    }
    // Every enumerator returns above, so only a value outside the enumeration gets here.
    return {};
}

} // namespace tessary
