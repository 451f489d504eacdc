/*
 * Opens the file named at start and, for an unattended run, turns the first applied analysis into
 * a single call of quit.
 */
#include "app/StartupRun.h"

#include "app/Unit1.h"

namespace tessary {

void startWith(TForm1 &form, const StartupOptions &options, StartupQuit quit)
{
    if (options.file.isEmpty())
        return;
    // Connected before openPath(), so that the signal cannot be missed; it is kept so that a
    // refused open can drop it, or a later analysis would call quit again.
    QMetaObject::Connection reported;
    if (options.quitAfterAnalysis) {
        reported = QObject::connect(
            &form, &TForm1::analysisApplied, &form,
            [&form, quit] {
                const QString line = form.statusText() + QStringLiteral("\n");
                if (form.lastOpenOk())
                    quit(0, line, QString());
                else
                    quit(2, QString(), line);
            },
            Qt::SingleShotConnection);
    }
    if (!form.openPath(options.file) && options.quitAfterAnalysis) {
        // Nothing will be analysed, so nothing would end the program.
        QObject::disconnect(reported);
        quit(2, QString(), QStringLiteral("Cannot open %1 now.\n").arg(options.file));
    }
}

} // namespace tessary
