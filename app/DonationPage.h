// The page that "Buy me a coffee" opens.
#pragma once

#include <QString>

namespace tessary {

// A neutral placeholder until the project has a donation page of its own.
inline const QString kDonationAddress = QStringLiteral("https://example.org/donate");

} // namespace tessary
