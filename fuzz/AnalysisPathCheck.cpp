/*
 * Runs arbitrary bytes through reading, analysis, status line, report, saving and rewriting, and
 * returns a line for each promise found broken. checkAnalysisPath reads the bytes into a HeldText
 * and analyses it; a failed analysis is checked only for its status line, its wording and an empty
 * catalogue, while a successful one goes through the remaining checks. The check functions share
 * the broken list and append to it, so one input can report several breaches; an empty list means
 * that the checks held.
 */
#include "fuzz/AnalysisPathCheck.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/HeldText.h"
#include "analysis/JsonStringRewriter.h"
#include "analysis/StatusLine.h"
#include "report/AnalysisReport.h"

#include <QRegularExpression>
#include <QSet>

namespace tessary::fuzz {

namespace {

// The types of the entries that name files, without a version suffix
// ("text_gdiplus_v3" is a "text_gdiplus"), and the scripts.
const QSet<QString> kFileBearingIds = {
    QStringLiteral("image_source"),    QStringLiteral("ffmpeg_source"),
    QStringLiteral("vlc_source"),      QStringLiteral("slideshow"),
    QStringLiteral("browser_source"),  QStringLiteral("text_gdiplus"),
    QStringLiteral("text_ft2_source"), QStringLiteral("mask_filter"),
    QStringLiteral("clut_filter"),     QStringLiteral("shader_filter"),
    QStringLiteral("script"),          QStringLiteral("obs_stinger_transition"),
};

// Cuts only a suffix at the end: image_source_v2 becomes image_source, while a type with _v2 in
// its middle stays whole.
QString withoutVersion(QString type)
{
    static const QRegularExpression version(QStringLiteral("_v[0-9]+$"));
    return type.remove(version);
}

// Applied to both sides of a comparison, so that "a\r\nb" and "a\nb" both become "ab" and count as
// equal; NUL bytes drop out of the comparison too.
QByteArray withoutLineBreaksAndNuls(QByteArray bytes)
{
    bytes.replace('\0', QByteArray());
    bytes.replace('\r', QByteArray());
    bytes.replace('\n', QByteArray());
    return bytes;
}

void checkRows(const Catalogue &catalogue, QStringList &broken)
{
    int missing = 0;
    // Rows count from 1 up to and including SourceCount(), here and in checkRewriting.
    for (int n = 1; n <= catalogue.SourceCount(); ++n) {
        const TSource &row = catalogue.SourceList[n];
        const QString where = QStringLiteral("row %1: ").arg(n);
        if (row.OBSPath.isEmpty())
            broken << where + QStringLiteral("a row without a path");
        if (!kFileBearingIds.contains(withoutVersion(row.SourceType)))
            broken << where + QStringLiteral("a row of type ") + row.SourceType;
        // Only what stays where it is starts excluded.
        if (row.ExludeFromMigration != (row.Kept != KeptReason::None))
            broken << where + QStringLiteral("excluded by the analysis without a reason");
        if (!row.Valid) {
            ++missing;
            if (row.Icon != ItemIcon::Status404)
                broken << where + QStringLiteral("missing without the missing-item picture");
        }
    }
    // The catalogue's own count must equal the rows found not Valid here.
    if (missing != catalogue.ErrorCount())
        broken << QStringLiteral("ErrorCount %1 for %2 missing rows")
                      .arg(catalogue.ErrorCount())
                      .arg(missing);
}

void checkStatusLine(const AnalysisOutcome &outcome, QStringList &broken)
{
    const StatusLine status = statusLineFor(outcome);
    if (status.text.isEmpty())
        broken << QStringLiteral("an empty status line");
    const bool bad = !outcome.ok() || outcome.catalogue.ErrorCount() > 0;
    // Both sides are truth values, so this fires either way: Verified despite a failure or missing
    // rows, or another verdict for an outcome without any.
    if ((status.verdict != StatusLine::Verdict::Verified) != bad)
        broken << QStringLiteral("status line verdict does not match the outcome: ") + status.text;
}

void checkSaveAndReload(const QByteArray &fileBytes, const HeldText &held, QStringList &broken)
{
    const QByteArray saved = held.toFileBytes();
    if (!(HeldText::fromFileBytes(saved) == held))
        broken << QStringLiteral("the text read back from its own bytes differs");
    // Without a mark the text is held so that saving gives back each byte the
    // file held, only the line breaks normalised, or it is never saved.
    const bool noMark =
        held.encoding() == TextEncoding::Ansi || held.encoding() == TextEncoding::Utf8;
    // For a file with a mark, or a text that is not keepable, only the round trip above is
    // checked.
    if (noMark && held.keepable() &&
        withoutLineBreaksAndNuls(saved) != withoutLineBreaksAndNuls(fileBytes))
        broken << QStringLiteral("saving changed bytes other than line breaks");
}

// A migration rewrites the paths and the name in the text. Whatever the
// input, the text comes back unchanged when nothing is replaced, and the new
// collection is again a collection.
void checkRewriting(const HeldText &held, const Catalogue &catalogue, QStringList &broken)
{
    JsonStringRewriter rewriter(held.text(), held.form());
    if (rewriter.text() != held.text()) {
        broken << QStringLiteral("the rewriter changed a text it replaced nothing in");
        return;
    }
    for (int n = 1; n <= catalogue.SourceCount(); ++n) {
        const QString &oldPath = catalogue.SourceList[n].OBSPath;
        // The new path holds a quote, a backslash, a non-ASCII letter and a tab, so that escaping
        // and the text's form are both exercised; the row number at its end (row 2 ends in 2)
        // keeps the new paths distinct.
        if (rewriter.contains(oldPath))
            rewriter.replace(oldPath, QStringLiteral("/migrated/\"\\\u00e4\t%1").arg(n));
    }
    if (rewriter.contains(catalogue.CollectionName))
        rewriter.replace(catalogue.CollectionName,
                         catalogue.CollectionName + QStringLiteral(" (migrated 2024.3.7.9.5.3)"));
    // The rewritten text is analysed in the form it was read in, because the rest of it still
    // spells its characters that way.
    const AnalysisOutcome again =
        analyseCollection(HeldText(rewriter.text(), held.form()), hostPathStyle());
    if (!again.ok())
        broken << QStringLiteral("the rewritten text is no collection: ") + again.failure;
}

} // namespace

QStringList checkAnalysisPath(const QByteArray &fileBytes)
{
    QStringList broken;
    const HeldText held = HeldText::fromFileBytes(fileBytes);
    const AnalysisOutcome outcome = analyseCollection(held, hostPathStyle());
    checkStatusLine(outcome, broken);
    if (!outcome.ok()) {
        // Only the fixed beginning is compared; the reason after it may vary with the input.
        if (!outcome.failure.startsWith(QStringLiteral("Not an OBS scene collection: ")))
            broken << QStringLiteral("an unclear failure: ") + outcome.failure;
        if (!(outcome.catalogue == Catalogue()))
            broken << QStringLiteral("a failed analysis left rows or scenes behind");
        return broken;
    }

    checkRows(outcome.catalogue, broken);
    const AnalysisReport report = MakeReport(outcome.catalogue, QStringLiteral("/fuzz/input.json"),
                                             held.form(), hostPathStyle());
    if (report.lines.isEmpty())
        broken << QStringLiteral("an empty report");
    // Copies, because removeDuplicates changes the list it is called on; it returns how many
    // entries it took out, so a list of a, b, a gives 1.
    QStringList folders = report.Folderlist;
    QStringList types = report.Typelist;
    if (folders.removeDuplicates() > 0 || types.removeDuplicates() > 0)
        broken << QStringLiteral("a folder or type listed twice");
    checkSaveAndReload(fileBytes, held, broken);
    checkRewriting(held, outcome.catalogue, broken);
    return broken;
}

} // namespace tessary::fuzz
