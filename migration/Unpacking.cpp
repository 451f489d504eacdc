/*
 * Analyses the bundle's text, resolves its paths from that catalogue, analyses the result and
 * saves it. Each step fills its part of the outcome, so an early return leaves the later fields at
 * their defaults.
 */
#include "migration/Unpacking.h"

#include "analysis/CollectionAnalysis.h"
#include "analysis/NewCollectionFile.h"
#include "core/NewCollectionNames.h"
#include "core/PathParts.h"
#include "migration/BundlePaths.h"

namespace tessary {

UnpackOutcome unpackCollection(const QString &bundleFile, const HeldText &text,
                               const QString &sceneCollectionFolder,
                               const platform::LocalDateTime &at, PathStyle style)
{
    UnpackOutcome outcome;
    // The paths to resolve are the ones the analysis reads in the bundle.
    const AnalysisOutcome packed =
        analyseCollection(text, style, inFolderOf(bundleFile, style, AnalysisControl()));
    if (!packed.ok()) {
        outcome.failure = packed.failure;
        return outcome;
    }
    const QString bundle = folderPart(bundleFile, style);
    ResolvedBundle resolved = resolveBundlePaths(text, packed.catalogue, bundle, style);
    outcome.resolved = resolved.resolved;
    outcome.leftAsIs = resolved.leftAsIs;
    outcome.JSONfile = resolved.JSONfile;
    // The second pass reads the resolved text, so missingAfter counts what is missing at the new
    // paths. If it fails, resolved, leftAsIs and JSONfile are already set.
    const AnalysisOutcome analysis = analyseCollection(outcome.JSONfile, style);
    if (!analysis.ok()) {
        outcome.failure = analysis.failure;
        return outcome;
    }
    outcome.missingAfter = analysis.catalogue.ErrorCount();
    // This return still gives ok() with saved false and saveError empty; a caller tells it from a
    // failed save by the empty resolved list.
    if (outcome.resolved.isEmpty())
        return outcome;
    const SavedCollection saved = saveAsNewCollection(
        outcome.JSONfile, bundleFile, sceneCollectionFolder,
        newCollectionSuffix(QStringLiteral("unpacked"), at), style, QStringLiteral("packed"));
    outcome.saved = saved.saved;
    outcome.newFilePath = saved.path;
    outcome.saveError = saved.error;
    return outcome;
}

} // namespace tessary
