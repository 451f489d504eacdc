// Source kinds that belong to one system (a camera is "dshow_input" on
// Windows, "v4l2_input" on Linux, "av_capture_input" on macOS) and how a
// collection made on another system is brought to this one: each such source
// gets this system's counterpart in "id" and "versioned_id" (a text source
// also its settings' names for the text, the file flag and the file), and
// every other character of the text stays as it was.
#pragma once

#include "analysis/HeldText.h"
#include "core/PathStyle.h"
#include "platform/Host.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tessary {

enum class ObsSystem
{
    Windows,
    Linux,
    MacOS,
};

constexpr ObsSystem hostObsSystem()
{
#if defined(_WIN32)
    return ObsSystem::Windows;
#elif defined(__APPLE__)
    return ObsSystem::MacOS;
#else
    return ObsSystem::Linux;
#endif
}

// The system whose paths are spelled in style: a Windows path style stands
// for Windows (also where tests spell paths so on another host).
constexpr ObsSystem obsSystemFor(PathStyle style)
{
    if (style == PathStyle::Windows)
        return ObsSystem::Windows;
    return hostObsSystem() == ObsSystem::Windows ? ObsSystem::Linux : hostObsSystem();
}

// One kind of source as each system names it.
struct SourceKindPair
{
    const char *role;         // "Camera", as the log names it
    const char *ids[3];       // by ObsSystem
    const char *versioned[3]; // the versioned id written for the counterpart
    const char *advice;       // what the user does in OBS Studio afterwards
};

// The table of pairs, one row per kind.
const std::vector<SourceKindPair> &sourceKindPairs();

// The settings' names of a text source's text, file flag and file, by kind.
struct TextSettingNames
{
    const char *text;
    const char *fromFile;
    const char *file;
};
TextSettingNames textSettingNames(ObsSystem system);

struct SystemChange
{
    HeldText JSONfile;
    // "Camera: dshow_input -> v4l2_input: choose the device in OBS Studio",
    // one line per changed source, with its name.
    QStringList changed;
    // Sources of another system's kind without a counterpart here, as they stay.
    QStringList withoutCounterpart;
    // Files of OBS Studio's own installation, moved to this system's.
    QStringList installationFiles;
};

// text with every source of another system's kind changed to this system's
// counterpart; a file of another system's OBS installation becomes the same
// file of this one's where exists() finds it.
SystemChange adaptToSystem(const HeldText &text, ObsSystem here,
                           const std::function<bool(const QString &)> &exists);

// The same file in this system's OBS installation for a path (JSON form) into
// another system's one; empty when it is none or none of the candidates exists.
QString installationCounterpart(const QString &path, ObsSystem here,
                                const std::function<bool(const QString &)> &exists);

// Every distinct string value of text naming a Windows path (a drive letter
// or \\server), with real letters: on any other system none of them can be
// reached.
QStringList windowsPathsIn(const HeldText &text);

} // namespace tessary
