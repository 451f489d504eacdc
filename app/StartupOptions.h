// The program's command line: one collection file to open at start, and
// --quit-after-analysis for unattended runs of the installed program.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessary {

struct StartupOptions
{
    QString file; // as given on the command line; empty: none
    // Once the first analysis is shown: its status line to standard output
    // and status 0, or the reason to standard error and status 2.
    bool quitAfterAnalysis = false;
};

struct StartupParse
{
    StartupOptions options;
    // --help, --version or a command line that cannot be followed: the
    // program writes these texts and ends with this status at once.
    std::optional<int> exitNow;
    QString standardOutput;
    QString standardError;
};

// arguments: as QCoreApplication::arguments() gives them, the program first.
StartupParse parseStartup(const QStringList &arguments);

} // namespace tessary
