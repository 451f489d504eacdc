// What the window does with the command line once it is on screen.
#pragma once

#include "app/StartupOptions.h"

#include <functional>

namespace tessary {

class TForm1;

// Ends the program: the texts for standard output and standard error, then
// the exit status.
using StartupQuit =
    std::function<void(int status, const QString &standardOutput, const QString &standardError)>;

// Opens options.file in form, as the open button would (analysis and all).
// With quitAfterAnalysis, quit is called once that first analysis is shown.
void startWith(TForm1 &form, const StartupOptions &options, StartupQuit quit);

} // namespace tessary
