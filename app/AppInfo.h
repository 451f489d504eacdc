// Fixed texts of the application.
#pragma once

#include <QString>

namespace tessary {

inline const QString kApplicationTitle = QStringLiteral("Tessary V 2.1");

// The page "Buy me a coffee" opens. A neutral placeholder until the project
// has a donation page of its own.
inline const QString kDonationAddress = QStringLiteral("https://example.org/donate");

} // namespace tessary
