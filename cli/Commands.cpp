#include "cli/Commands.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/StatusLine.h"
#include "report/AnalysisReport.h"

#include <QDir>
#include <QFileInfo>

namespace tessary::cli {

CommandResult runReport(const QString &file)
{
    // The report names the file by its full path, as the open dialog gives it.
    const QString path = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const OpenedCollection opened = openCollection(path, hostPathStyle());

    CommandResult result;
    if (!opened.analysis.ok()) {
        result.exitStatus = Failure;
        result.standardError = statusLineFor(opened.analysis).text + QLatin1Char('\n');
        return result;
    }
    const Catalogue &catalogue = opened.analysis.catalogue;
    const AnalysisReport report =
        MakeReport(catalogue, path, opened.JSONfile.encoding(), hostPathStyle());
    result.standardOutput = report.text() + QLatin1Char('\n');
    result.exitStatus = catalogue.ErrorCount() == 0 ? AllItemsPresent : ItemsMissing;
    return result;
}

CommandResult runCommand(const CommandLine &commandLine)
{
    switch (commandLine.action) {
    case CommandLine::Action::Report:
        return runReport(commandLine.file);
    case CommandLine::Action::Help:
        return {AllItemsPresent, usageText(), {}};
    case CommandLine::Action::UsageError:
        break;
    }
    return {Failure,
            {},
            QStringLiteral("tessary-cli: ") + commandLine.problem + QLatin1String("\n\n") +
                usageText()};
}

} // namespace tessary::cli
