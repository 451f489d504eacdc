// Splitting a path into folder part, last part and extension.
#pragma once

#include "core/PathStyle.h"

#include <QString>

namespace tessary {

// Index of the last separator: a backslash or colon (Windows), a slash (POSIX).
// -1 when there is none.
int lastSeparator(QStringView path, PathStyle style);

// Everything up to and including the last separator; empty when there is none.
QString folderPart(QStringView path, PathStyle style);

// Everything after the last separator (the file or folder name).
QString lastPart(QStringView path, PathStyle style);

// From the last full stop on, dot included, when no separator follows it;
// otherwise empty.
QString extensionOf(QStringView path, PathStyle style);

// The extension with a to z upper-cased and nothing else changed.
QString upperExtensionOf(QStringView path, PathStyle style);

// How names of files and folders compare: Windows finds a file whatever
// the case of its name.
constexpr Qt::CaseSensitivity fileNameCase(PathStyle style)
{
    return style == PathStyle::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// Appends the separator of the style (a backslash, a slash) unless path ends
// with one already.
QString withTrailingSeparator(const QString &path, PathStyle style);

// A path that comes from outside (a file or folder dialog, a drop, the
// command line) in the style's own form. Windows: Qt's dialogs answer with
// forward slashes, which become backslashes. POSIX: unchanged.
QString nativeForm(const QString &path, PathStyle style);

// The text without its extension: cut at the last full stop unless a
// separator follows it. "intro.final.mp4" -> "intro.final", ".mp4" -> "".
QString ExtractPureFilename(QStringView Dateiname, PathStyle style);

// name with " (number)" before its extension (a file) or at its end (a
// folder), as a taken name is numbered; number 1 gives name unchanged.
QString numberedName(const QString &name, int number, bool isFolder, PathStyle style);

} // namespace tessary
