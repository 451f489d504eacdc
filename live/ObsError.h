// The ways a conversation with OBS Studio's websocket server can fail, each
// with the one text the user reads for it.
#pragma once

#include <QString>

namespace tessary {

enum class ObsError
{
    None,
    NotRunning,     // nothing listens on the port: OBS Studio is not running
    ServerOff,      // nothing listens, and OBS Studio's settings switch its server off
    PasswordNeeded, // the server asks for a password and none was given
    WrongPassword,  // the server closed with 4009 (authentication failed)
    OldProtocol,    // no protocol 5 Hello, rpcVersion below 1, or close code 4010
    Dropped,        // the connection ended while something was still waiting
    NotJson,        // a message that is not a JSON object
    TimedOut,       // no answer within the time limit
    TooLarge,       // a message over the size limit: the connection was closed
    RequestFailed,  // OBS Studio answered, but refused the request
    Other,          // any other socket failure (the socket's own words follow)
};

// The user's text for error; detail adds the socket's words (Other) or
// OBS Studio's comment (RequestFailed). Never contains the password.
QString obsErrorText(ObsError error, const QString &detail = {});

} // namespace tessary
