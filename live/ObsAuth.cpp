/*
 * Answers a password challenge with two rounds of SHA-256, each result turned into base64 text.
 */
#include "live/ObsAuth.h"

#include <QCryptographicHash>

namespace tessary {

namespace {

QByteArray base64Sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toBase64();
}

} // namespace

QString obsAuthAnswer(const QString &password, const QString &salt, const QString &challenge)
{
    // The second round hashes this base64 text, not the raw digest bytes.
    const QByteArray secret = base64Sha256(password.toUtf8() + salt.toUtf8());
    return QString::fromLatin1(base64Sha256(secret + challenge.toUtf8()));
}

} // namespace tessary
