#include "app/StartupDisplay.h"
#include "app/StartupOptions.h"
#include "app/StartupRun.h"
#include "app/Unit1.h"
#include "platform/Host.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

namespace {

void writeUtf8(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    platform::writeExactly(stream, std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// The command line as Qt reads it (on Windows from the wide command line),
// before any window system is asked: help needs none.
QStringList commandLine(int argc, char *argv[])
{
    const QCoreApplication reader(argc, argv);
    return QCoreApplication::arguments();
}

} // namespace

int main(int argc, char *argv[])
{
    tessary::StartupParse parsed = tessary::parseStartup(commandLine(argc, argv));
    writeUtf8(stdout, parsed.standardOutput);
    writeUtf8(stderr, parsed.standardError);
    if (parsed.exitNow)
        return *parsed.exitNow;
    const tessary::DisplayChoice display =
        tessary::chooseDisplay(parsed.options.quitAfterAnalysis, qgetenv("QT_QPA_PLATFORM"),
                               qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (!display.missing.isEmpty()) {
        writeUtf8(stderr, display.missing);
        return 2;
    }
    if (!display.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", display.platform);

    QApplication app(argc, argv);
    // Wayland desktops find the desktop entry and its icon by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSARY_APP_ID));

    // A file named relative to the current folder is held by its full path,
    // as the open dialog would give it.
    if (!parsed.options.file.isEmpty())
        parsed.options.file = QFileInfo(parsed.options.file).absoluteFilePath();

    tessary::TForm1 Form1;
    Form1.show();
    // From inside the event loop, so that an early quit is not lost.
    QTimer::singleShot(0, &Form1, [&Form1, options = parsed.options] {
        tessary::startWith(Form1, options, [](int status, const QString &out, const QString &err) {
            writeUtf8(stdout, out);
            writeUtf8(stderr, err);
            std::fflush(stdout);
            QCoreApplication::exit(status);
        });
    });
    return app.exec();
}
