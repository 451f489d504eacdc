// Test entry point for cases that need a QApplication (widgets, pixmaps,
// clipboard). Runs offscreen so no display is needed, on a desktop-sized
// screen unless the run names an offscreen set-up of its own
// (QT_QPA_PLATFORM=offscreen:configfile=...).
#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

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
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
