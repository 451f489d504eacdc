// Text on its way to a terminal. Names and paths come from a collection
// file or from a running OBS Studio, and either may hold control characters:
// an escape sequence would act on the terminal (clear it, move the cursor)
// and a line break would forge a line of output. Such characters are shown
// as visible escapes ("\x1b", "\n"); every other character, letters beyond
// ASCII included, stays as it is.
#pragma once

#include <QString>
#include <QStringList>

namespace tessary::cli {

// text with every control character (C0, DEL, C1) as a visible escape: one
// value, or one line, that stays on its line.
QString visibleControls(const QString &text);

// Each line made visible on its own, each ended with "\n".
QString visibleLines(const QStringList &lines);

// Output already made of lines: every control character but the line
// breaks between them made visible.
QString terminalSafe(const QString &output);

} // namespace tessary::cli
