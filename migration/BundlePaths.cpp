#include "migration/BundlePaths.h"

#include "core/BundlePath.h"
#include "core/PathConversions.h"
#include "core/Utf8Repair.h"
#include "migration/JsonStringRewriter.h"

namespace tessary {

ResolvedBundle resolveBundlePaths(const HeldText &text, const QString &folder, PathStyle style)
{
    JsonStringRewriter rewriter(text.text());
    ResolvedBundle result;
    const TextForm readAs = text.form();
    for (const QString &inText : rewriter.valuesStartingWith(QStringLiteral("./"))) {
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
