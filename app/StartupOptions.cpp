/*
 * Turns the argument list into options to run with, or into texts and an exit status, without
 * printing or exiting itself. Syntax errors come first, then help, version and the checks on FILE,
 * so "--help a b" still ends with 0.
 */
#include "app/StartupOptions.h"

#include "core/AppInfo.h"

#include <QCommandLineParser>

namespace tessary {

StartupParse parseStartup(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Checks the media of an OBS Studio scene collection and gathers them "
                       "into one folder."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption quit(
        QStringLiteral("quit-after-analysis"),
        QStringLiteral("Quit once FILE's analysis is shown: print the status line and end with "
                       "0, or print why it failed and end with 2."));
    parser.addOption(quit);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A scene collection (.json or .bak) or a packed .zip file to open."),
        QStringLiteral("[FILE]"));

    StartupParse result;
    // Help text is built from the options added above, so they must be declared before this is
    // called.
    const auto fail = [&](const QString &why) {
        result.exitNow = 2;
        result.standardError = why + QStringLiteral("\n") + parser.helpText();
        return result;
    };
    // parse() only reports, while process() would print and end the program itself; so help and
    // version are handled below. An unknown option fails here even beside --help.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(help)) {
        result.exitNow = 0;
        result.standardOutput = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.exitNow = 0;
        result.standardOutput = kApplicationTitle + QStringLiteral("\n");
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(QStringLiteral("Give one file at most."));
    result.options.file = files.value(0);
    result.options.quitAfterAnalysis = parser.isSet(quit);
    // An argument given as "" counts as no file too.
    if (result.options.quitAfterAnalysis && result.options.file.isEmpty())
        return fail(QStringLiteral("--quit-after-analysis needs a FILE."));
    return result;
}

} // namespace tessary
