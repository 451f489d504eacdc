// Where the paths the running OBS Studio holds part from the loaded
// collection's, and on whose side: OBS Studio changed a path (its own, to
// be taken with "Use what OBS has now"), or the user relinked a row here
// that OBS Studio still holds as the file had it (to be sent with "Apply in
// OBS Studio now"). Widget-free, so that the live panel only shows it.
#pragma once

#include "analysis/Catalogue.h"
#include "live/LiveSnapshot.h"
#include "relink/Relinking.h"

#include <QString>
#include <QStringList>

namespace tessary {

struct LiveComparison
{
    int obsChanged = 0;            // rows whose path OBS Studio holds otherwise
    int notYetInObs = 0;           // rows relinked here that OBS Studio holds as before
    RelinkChoices fromObs;         // the loaded path to OBS Studio's, for obsChanged rows
    QStringList obsChangedSources; // each once, in the collection's order
    QStringList inFile;            // "name: path", the loaded side of obsChanged
    QStringList inObs;             // "name: path", OBS Studio's side

    // What the live strip says of it; empty when both agree.
    QString text() const;
    // The rows, for the tool tip.
    QString details() const;
};

// loaded: the collection shown; fromObs: the snapshot's analysis; relinked:
// every choice the user applied to loaded (a missing path to the found one).
// Only sources OBS Studio lists as inputs are compared.
LiveComparison compareWithObs(const Catalogue &loaded, const Catalogue &fromObs,
                              const LiveSnapshot &snapshot, const RelinkChoices &relinked);

// "1 row", "3 rows".
QString rowCountText(int rows);

} // namespace tessary
