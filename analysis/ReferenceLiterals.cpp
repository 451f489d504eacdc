#include "analysis/ReferenceLiterals.h"

#include "analysis/CollectionAnalysis.h"

namespace tessary {

namespace {

// Appended to a value to tell its literal: a character no path holds, and
// the literal's index. The value itself stays in front, so that whatever the
// analysis decides by a path's look (a network address, a "./" path) it
// decides the same.
constexpr char16_t kMark = u'\x01';

} // namespace

QSet<int> referenceLiterals(const JsonStringRewriter &rewriter, const Catalogue &catalogue,
                            const TextForm &form, PathStyle style)
{
    QSet<QString> paths;
    for (const TSource &row : catalogue.SourceList)
        paths.insert(row.OBSPath);
    QSet<int> references;
    if (paths.isEmpty())
        return references;
    const QString marked =
        rewriter.textWithMarkedValues(paths, [](const QString &value, int index) {
            return value + QChar(kMark) + QString::number(index);
        });
    // Which values are references does not depend on the disk, and no marked
    // value names a file: the disk is not asked.
    AnalysisControl offline;
    offline.presence = [](const std::u16string &) { return platform::Presence::Missing; };
    const AnalysisOutcome analysis = analyseCollection(HeldText(marked, form), style, offline);
    for (const TSource &row : analysis.catalogue.SourceList) {
        const qsizetype at = row.OBSPath.lastIndexOf(QChar(kMark));
        bool number = false;
        const int index = at < 0 ? -1 : row.OBSPath.mid(at + 1).toInt(&number);
        if (number && index >= 0)
            references.insert(index);
    }
    return references;
}

void limitToReferences(JsonStringRewriter &rewriter, const Catalogue &catalogue,
                       const TextForm &form, PathStyle style)
{
    rewriter.limitTo(referenceLiterals(rewriter, catalogue, form, style));
}

} // namespace tessary
