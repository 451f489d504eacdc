// Replays the fuzz corpus (seeds and every input the fuzzer once broke the
// analysis with) through the fuzz target's check, in the regular test run.
#include "fuzz/AnalysisPathCheck.h"
#include "robustness/TestData.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <gtest/gtest.h>

using namespace tessary;

TEST(FuzzCorpus, EveryInputKeepsEveryPromise)
{
    test::TempFolder empty;
    const test::WorkingFolder inEmptyFolder(empty.path());
    int replayed = 0;
    QDirIterator files(test::testDataPath(QStringLiteral("fuzz-corpus")), QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        const QStringList broken = fuzz::checkAnalysisPath(test::readAll(path));
        EXPECT_TRUE(broken.isEmpty()) << files.fileName().toStdString() << ":\n"
                                      << broken.join('\n').toStdString();
        ++replayed;
    }
    EXPECT_GE(replayed, 10) << "the corpus folder was not found or is nearly empty";
}
