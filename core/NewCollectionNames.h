// The names the program gives the new collections it writes: the loaded
// file's name and the collection's name with a time-stamped suffix, so a new
// collection never takes the name of one that exists.
#pragma once

#include "platform/Clock.h"

#include <QString>

namespace tessary {

// " (word Y.M.D.h.m.s)": each part in decimal without leading zeros, the
// hour of the 24-hour clock. " (migrated 2024.3.7.9.5.3)" for the word
// "migrated" on 7 March 2024, 09:05:03.
QString newCollectionSuffix(const QString &word, const platform::LocalDateTime &at);

// name without a suffix that an earlier run of the program gave it, so that
// "Show (packed 2024.3.7.9.5.3)" unpacked becomes "Show (unpacked ...)",
// not "Show (packed ...) (unpacked ...)".
QString withoutNewCollectionSuffix(const QString &name, const QString &word);

} // namespace tessary
