// Test entry point for cases that need a QApplication (widgets, pixmaps,
// clipboard). Runs offscreen so no display is needed, on a desktop-sized
// screen unless the run names an offscreen set-up of its own
// (QT_QPA_PLATFORM=offscreen:configfile=...).
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char **argv)
{
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:")) {
        // Relative, as the platform's options are split at colons and a
        // drive letter has one.
        const QString screen =
            QDir::current().relativeFilePath(QStringLiteral(TESSARY_TEST_SCREEN));
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen));
    }
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
#ifdef _WIN32
    // The verdict is in. Under Wine a program that played media sometimes
    // hangs for good after main returns, its last thread waiting in the
    // system libraries' teardown; ending the process here skips that.
    std::fflush(nullptr);
    ::TerminateProcess(::GetCurrentProcess(), UINT(result));
#endif
    return result;
}
