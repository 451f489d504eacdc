// libFuzzer entry: arbitrary bytes through the whole analysis path. Any
// broken promise aborts, so libFuzzer keeps the input as a crash.
#include "fuzz/AnalysisPathCheck.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Relative paths in the input are tested against an empty folder, so a
    // run does not depend on where it was started.
    static QTemporaryDir emptyFolder;
    if (!emptyFolder.isValid() || ::chdir(emptyFolder.path().toLocal8Bit().constData()) != 0) {
        std::fprintf(stderr, "cannot enter an empty temporary folder\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList broken = tessary::fuzz::checkAnalysisPath(bytes);
    if (!broken.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(broken.join(QLatin1Char('\n'))));
        std::abort();
    }
    return 0;
}
