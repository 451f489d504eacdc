// The program's name and version, as the caption and the migration log show it.
#pragma once

#include <QString>

namespace tessary {

inline const QString kApplicationTitle = QStringLiteral("Tessary V 2.1");

} // namespace tessary
