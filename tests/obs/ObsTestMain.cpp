// Entry point of the OBS Studio tests: the program first moves into a
// network namespace of its own (PrivateNetwork.h), then runs its cases with
// a Qt application for sockets, child processes and pictures.
#include "PrivateNetwork.h"

#ifdef TESSARY_OBS_WIDGETS
#include <QApplication>
using TestApplication = QApplication; // the window's tests
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // --skip-reason prints why the cases would be skipped here, if they
    // would: the test command shows it.
    if (argc == 2 && std::strcmp(argv[1], "--skip-reason") == 0) {
        const QString reason = tessary::test::privateNetworkUnavailableReason();
        if (!reason.isEmpty())
            std::printf("%s\n", qPrintable(reason));
        return 0;
    }
    tessary::test::enterPrivateNetwork(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
