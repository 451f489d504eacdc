// Compact JSON text written straight into the QString a WebSocket text
// message is sent as: no document is built and no UTF-8 made and decoded
// again on the way out. A request to OBS Studio is mostly a few names, and a
// snapshot asks hundreds of them at once.
#pragma once

#include "analysis/JsonStringRewriter.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>

namespace tessary::jsontext {

// Any value, as QJsonDocument's compact form reads it back; a string alone
// is appendJsonStringLiteral's.
void appendValue(QString &out, const QJsonValue &value);
void appendObject(QString &out, const QJsonObject &object);

} // namespace tessary::jsontext
