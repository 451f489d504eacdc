#include "app/StartupRun.h"

#include "app/Unit1.h"

namespace tessary {

void startWith(TForm1 &form, const StartupOptions &options, StartupQuit quit)
{
    if (options.file.isEmpty())
        return;
    if (options.quitAfterAnalysis) {
        QObject::connect(
            &form, &TForm1::analysisApplied, &form,
            [&form, quit = std::move(quit)] {
                const QString line = form.statusText() + QStringLiteral("\n");
                if (form.analysisOk())
                    quit(0, line, QString());
                else
                    quit(2, QString(), line);
            },
            Qt::SingleShotConnection);
    }
    form.openPath(options.file);
}

} // namespace tessary
