/*
 * Gathers the distinct "./" paths from the catalogue's rows, tests each against the collection's
 * folder and lets a JSON rewriter put absolute paths in place of those that stay inside. The
 * result carries the rewritten text in the form it came in, with changed and unchanged values
 * listed apart.
 */
#include "migration/BundlePaths.h"

#include "analysis/JsonStringRewriter.h"
#include "analysis/ReferenceLiterals.h"
#include "core/BundlePath.h"
#include "core/PathConversions.h"
#include "core/Utf8Repair.h"

#include <QSet>
#include <algorithm>

namespace tessary {

ResolvedBundle resolveBundlePaths(const HeldText &text, const Catalogue &catalogue,
                                  const QString &folder, PathStyle style)
{
    JsonStringRewriter rewriter(text.text(), text.form());
    limitToReferences(rewriter, catalogue, text.form(), style);
    ResolvedBundle result;
    const TextForm readAs = text.form();
    QSet<QString> seen;
    QStringList relative;
    for (const TSource &row : catalogue.SourceList) {
        // Several rows may name one file; keeping each value once means it is replaced and
        // reported once.
        if (isBundlePath(row) && !seen.contains(row.OBSPath)) {
            seen.insert(row.OBSPath);
            relative << row.OBSPath;
        }
    }
    relative.sort();
    for (const QString &inText : std::as_const(relative)) {
        // The repaired value is what gets checked and reported, while the rewriter is given
        // inText, the spelling the analysis took from the text.
        const QString value = utf8Repair(inText, readAs);
        const QString path = bundlePathInside(value, folder, style);
        if (path.isEmpty()) {
            result.leftAsIs << value;
            continue;
        }
        rewriter.replace(inText, inTextForm(WindowsToUnix(path, style), readAs));
        result.resolved << value;
    }
    result.JSONfile = HeldText(rewriter.text(), readAs);
    return result;
}

bool isBundlePath(const TSource &row)
{
    return row.OBSPath.startsWith(QLatin1String("./"));
}

bool namesBundlePaths(const Catalogue &catalogue)
{
    return std::any_of(catalogue.SourceList.begin(), catalogue.SourceList.end(), isBundlePath);
}

} // namespace tessary
