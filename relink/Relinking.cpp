/*
 * Turns a catalogue's missing rows into search items, search results into a map of old to new
 * paths, and that map into a rewritten copy of the held text. The map is keyed by Filename, while
 * the text is searched by OBSPath, so relinkText walks the catalogue to get from one to the other.
 */
#include "relink/Relinking.h"

#include "analysis/JsonStringRewriter.h"
#include "core/PathConversions.h"
#include "core/Utf8Repair.h"

#include <QSet>

namespace tessary {

QVector<MissingItem> missingItemsOf(const Catalogue &catalogue)
{
    QVector<MissingItem> missing;
    QSet<QString> seen;
    for (const TSource &row : catalogue.SourceList) {
        if (row.Valid || seen.contains(row.Filename))
            continue;
        seen.insert(row.Filename);
        // Only playlist and slide show entries can name folders.
        const bool entryOfAList = row.SourceType == QLatin1String("vlc_source") ||
                                  row.SourceType == QLatin1String("slideshow");
        missing.push_back({row.Filename, row.IsDirectory ? ItemKind::Folder
                                         : entryOfAList  ? ItemKind::Either
                                                         : ItemKind::File});
    }
    return missing;
}

RelinkChoices choicesOf(const SearchOutcome &outcome, bool takeFirstOfTies)
{
    RelinkChoices choices;
    for (const SearchResult &result : outcome.results) {
        // A result accepted here must hold at least one candidate, since constFirst() needs a
        // non-empty list.
        if (result.finding == Finding::Found ||
            (takeFirstOfTies && result.finding == Finding::Ambiguous))
            choices.insert(result.missing.path, result.candidates.constFirst().path);
    }
    return choices;
}

RelinkedText relinkText(const HeldText &text, const Catalogue &catalogue,
                        const RelinkChoices &choices, PathStyle style)
{
    JsonStringRewriter rewriter(text.text(), text.form());
    RelinkedText result;
    QSet<QString> done;
    for (const TSource &row : catalogue.SourceList) {
        const auto chosen = choices.constFind(row.Filename);
        // Keyed by OBSPath, done hands each old value to the rewriter once, while two spellings
        // that share a Filename are both rewritten.
        if (chosen == choices.constEnd() || done.contains(row.OBSPath))
            continue;
        done.insert(row.OBSPath);
        const QString newValue = inTextForm(WindowsToUnix(*chosen, style), text.form());
        result.rewrittenValues += rewriter.replace(row.OBSPath, newValue);
    }
    result.JSONfile = HeldText(rewriter.text(), text.form());
    return result;
}

} // namespace tessary
