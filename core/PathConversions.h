// Conversions between the JSON form of a path (slashes; outside ASCII, in a
// text read through the ANSI code page, a character's UTF-8 bytes one per
// character) and the disk form.
//
// Windows style: the disk form has backslashes and real characters.
// POSIX style: the disk form keeps its slashes; a backslash is an ordinary
// name character, so only the UTF-8 repair applies.
#pragma once

#include "core/PathStyle.h"
#include "core/TextEncoding.h"

#include <QString>

namespace tessary {

// Windows style: every slash becomes a backslash. POSIX style: unchanged.
QString PathToWindows(const QString &Erinn, PathStyle style);

// Windows style: every backslash becomes a slash. POSIX style: unchanged.
QString PathToUnix(const QString &Erinn, PathStyle style);

// JSON form to disk form: the separators as PathToWindows, then the UTF-8
// repair for a text read as readAs.
QString UnixToWindows(const QString &Erinn, PathStyle style, const TextForm &readAs);

// Disk form to the separators of the JSON form; nothing else changes.
QString WindowsToUnix(const QString &Erinn, PathStyle style);

// True when the attributes of path can be read and carry the directory flag.
bool IsDirectoryPath(const QString &path);

} // namespace tessary
