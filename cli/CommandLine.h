// What the command-line companion was asked to do.
#pragma once

#include <QString>
#include <QStringList>

namespace tessary::cli {

struct CommandLine
{
    enum class Action
    {
        Report,     // print the report of file
        Migrate,    // migrate file into targetFolder
        Relink,     // find file's missing items under searchFolders
        Pack,       // pack file into the bundle folder targetFolder
        Unpack,     // unpack the bundle's collection file or .zip file
        Help,       // print the usage to standard output
        UsageError, // print problem and the usage to standard error
    };

    Action action = Action::UsageError;
    QString file;
    QString targetFolder;         // Migrate, Pack; Unpack: the media folder of a .zip
    QStringList searchFolders;    // Relink only
    bool takeFirstOfTies = false; // Relink: --first
    QString problem;              // why the command line was not understood
};

// arguments: the command line without the program's name.
CommandLine parseCommandLine(const QStringList &arguments);

// The short usage text, ending in a line break.
QString usageText();

} // namespace tessary::cli
