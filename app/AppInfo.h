// Fixed texts of the application.
#pragma once

#include <QString>

namespace tessary {

inline const QString kApplicationTitle = QStringLiteral("Tessary V 2.1");

} // namespace tessary
