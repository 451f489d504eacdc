// The robustness tests' data folder, and the working folder they run in.
#pragma once

#include "support/WorkingFolder.h"

#include <QString>

namespace tessary::test {

inline QString testDataPath(const QString &name)
{
    return QStringLiteral(TESSARY_TEST_DATA_DIR "/") + name;
}

} // namespace tessary::test
