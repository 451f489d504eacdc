// obs-websocket's answer to an authentication challenge.
#pragma once

#include <QString>

namespace tessary {

// base64(sha256(base64(sha256(password + salt)) + challenge)), as UTF-8.
QString obsAuthAnswer(const QString &password, const QString &salt, const QString &challenge);

} // namespace tessary
