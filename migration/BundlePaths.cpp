#include "migration/BundlePaths.h"

#include "core/BundlePath.h"
#include "core/PathConversions.h"
#include "core/Utf8Repair.h"
#include "migration/JsonStringRewriter.h"

#include <QSet>

namespace tessary {

ResolvedBundle resolveBundlePaths(const HeldText &text, const Catalogue &catalogue,
                                  const QString &folder, PathStyle style)
{
    JsonStringRewriter rewriter(text.text(), text.form());
    ResolvedBundle result;
    const TextForm readAs = text.form();
    QSet<QString> seen;
    QStringList relative;
    for (const TSource &row : catalogue.SourceList) {
        if (row.OBSPath.startsWith(QLatin1String("./")) && !seen.contains(row.OBSPath)) {
            seen.insert(row.OBSPath);
            relative << row.OBSPath;
        }
    }
    relative.sort();
    for (const QString &inText : std::as_const(relative)) {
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

} // namespace tessary
