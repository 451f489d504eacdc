// Applying what the search found: the rows the user accepted name their new
// paths in a copy of the held text, as whole JSON string values. The loaded
// file is never written.
#pragma once

#include "analysis/Catalogue.h"
#include "analysis/HeldText.h"
#include "core/PathStyle.h"
#include "relink/MissingFileSearch.h"

#include <QHash>
#include <QVector>

namespace tessary {

// The missing items of a catalogue, each path once, in catalogue order.
QVector<MissingItem> missingItemsOf(const Catalogue &catalogue);

// New disk paths by missing path (a row's Filename).
using RelinkChoices = QHash<QString, QString>;

// The choices a search made by itself: every Found item, and with
// takeFirstOfTies also the first candidate of an Ambiguous one.
RelinkChoices choicesOf(const SearchOutcome &outcome, bool takeFirstOfTies = false);

struct RelinkedText
{
    HeldText JSONfile;
    int rewrittenValues = 0;
};

// text with every row whose Filename has a choice naming the chosen path in
// the text's own form; every row of the same old path gets the same new one.
RelinkedText relinkText(const HeldText &text, const Catalogue &catalogue,
                        const RelinkChoices &choices, PathStyle style);

} // namespace tessary
