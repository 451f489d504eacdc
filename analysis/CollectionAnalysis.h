// Opening a collection file and running every analysis stage on it, with no
// window: the program runs this off the user-interface thread, the
// command-line companion runs it directly.
#pragma once

#include "analysis/AnalysisControl.h"
#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "analysis/JsonDocument.h"
#include "core/PathStyle.h"

#include <QString>

namespace tessary {

struct LoadOutcome
{
    HeldText JSONfile;
    QString failure; // a plain sentence when the file could not be read
    QString reason;  // the system's reason alone

    bool ok() const { return failure.isEmpty(); }
};

// Reads the file and decodes it (byte-order-mark detection, else the ANSI
// code page or UTF-8, see decodeFileBytes) into the held text. The file is
// only read.
LoadOutcome loadCollectionFile(const QString &path);

struct AnalysisOutcome
{
    Catalogue catalogue; // empty when the text is no scene collection
    QString failure;     // a plain sentence for the status line, or empty
    bool cancelled = false;

    bool ok() const { return failure.isEmpty() && !cancelled; }
};

// The scene pre-pass, then the source and transition analysis. A text that
// is no scene collection gives an empty catalogue and says why.
AnalysisOutcome analyseCollection(const HeldText &JSONfile, PathStyle style = hostPathStyle(),
                                  const AnalysisControl &control = {});
// The same for a document already parsed, its values written in form.
AnalysisOutcome analyseCollection(const JsonDocument &doc, const TextForm &form,
                                  PathStyle style = hostPathStyle(),
                                  const AnalysisControl &control = {});

// Everything one open of a file produces.
struct OpenedCollection
{
    QString path;
    HeldText JSONfile;
    AnalysisOutcome analysis; // says why when the file could not be read
};

// control for a collection loaded from path: its "./" paths name files in
// path's folder.
AnalysisControl inFolderOf(const QString &path, PathStyle style, const AnalysisControl &control);

// A text held for the file at path (a relinked one) analysed as that file.
OpenedCollection analyseHeldText(const QString &path, const HeldText &JSONfile,
                                 PathStyle style = hostPathStyle(),
                                 const AnalysisControl &control = {});

// Loads the file and analyses it: the open-and-analyse command without a
// window.
OpenedCollection openCollection(const QString &path, PathStyle style = hostPathStyle(),
                                const AnalysisControl &control = {});

} // namespace tessary
