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
        LiveStatus, // whether OBS Studio runs, its collection, its outputs
        LiveCheck,  // the report of what the running OBS Studio holds
        LiveRelink, // relink the running OBS Studio's missing items
        Help,       // print the usage to standard output
        UsageError, // print problem and the usage to standard error
    };

    Action action = Action::UsageError;
    QString file;
    QString targetFolder;         // Migrate, Pack; Unpack: the media folder of a .zip
    QStringList searchFolders;    // Relink only
    bool takeFirstOfTies = false; // Relink: --first
    QString problem;              // why the command line was not understood
    // The live commands' connection: empty or 0 where OBS Studio's own
    // settings decide. The password is read from passwordFile, never taken
    // on the command line.
    QString host;
    quint16 port = 0;
    QString passwordFile;
    bool yesWhileLive = false; // LiveRelink: go on while streaming or recording
};

// arguments: the command line without the program's name.
CommandLine parseCommandLine(const QStringList &arguments);

// The short usage text, ending in a line break.
QString usageText();

} // namespace tessary::cli
