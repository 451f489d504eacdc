#include "analysis/SourceAnalysis.h"

namespace tessary {

void ProcessSourcesAndStingers(const JsonDocument &doc, TextEncoding readAs, PathStyle style,
                               const SceneAssociation &scenes, Catalogue &catalogue,
                               const AnalysisControl &control)
{
    Q_UNUSED(doc);
    Q_UNUSED(readAs);
    Q_UNUSED(style);
    Q_UNUSED(scenes);
    Q_UNUSED(control);
    catalogue.SourceList.clear();
}

} // namespace tessary
