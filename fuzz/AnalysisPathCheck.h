// The whole analysis path over one file's bytes, as an open of that file
// runs it, with the promises that must hold for any input. The fuzz target
// and the corpus replay in the regular tests share it.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace tessary::fuzz {

// Loads the bytes (encoding detection), analyses them (pre-pass, sources and
// transitions, file tests relative to the current folder), builds the status
// line and the report, and rewrites the text as a migration does. Returns every broken promise as a
// sentence; empty when all hold.
QStringList checkAnalysisPath(const QByteArray &fileBytes);

} // namespace tessary::fuzz
