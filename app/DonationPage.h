// The page that "Buy me a coffee" opens: the build setting
// TESSARY_DONATION_ADDRESS (a CMake cache variable), empty unless the build
// names one. While it is empty the button is not shown.
#pragma once

#include <QString>

#ifndef TESSARY_DONATION_ADDRESS
#define TESSARY_DONATION_ADDRESS ""
#endif

namespace tessary {

inline const QString kDonationAddress = QStringLiteral(TESSARY_DONATION_ADDRESS);

} // namespace tessary
