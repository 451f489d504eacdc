/*
 * Takes a collection from a path or a held text to a catalogue, and puts what went wrong into the
 * outcome's failure text. openCollection reads the file first, then follows the same route as
 * analyseHeldText: inFolderOf sets the folder, the text is parsed, and the parsed document is
 * checked before the scene and source passes. Both passes work on one catalogue, so their order
 * matters.
 */
#include "analysis/CollectionAnalysis.h"

#include "analysis/JsonDocument.h"
#include "analysis/ScenePrePass.h"
#include "analysis/SourceAnalysis.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "platform/FileSystem.h"

namespace tessary {

namespace {

const QString kNotACollection = QStringLiteral("Not an OBS scene collection: ");

// Why the document cannot be analysed; empty when it can.
QString whyNotACollection(const JsonDocument &doc)
{
    if (!doc.root().isObject())
        return kNotACollection + QStringLiteral("the file holds no JSON object");
    // Tests only that the member is there; what type its value has is not looked at here.
    if (json::lookup(doc.root(), u"name").isUndefined())
        return kNotACollection + QStringLiteral("no \"name\" member");
    if (!json::readArray(doc.root(), u"sources"))
        return kNotACollection + QStringLiteral("no \"sources\" list");
    if (!json::readArray(doc.root(), u"transitions"))
        return kNotACollection + QStringLiteral("no \"transitions\" list");
    return {};
}

} // namespace

LoadOutcome loadCollectionFile(const QString &path)
{
    LoadOutcome outcome;
    const platform::ReadResult read = platform::readWholeFile(toU16(path));
    if (!read.ok) {
        outcome.reason = fromU16(read.error);
        // The fixed prefix keeps failure non-empty even when the system gives no reason, and ok()
        // tests nothing else.
        outcome.failure = QStringLiteral("Cannot read the file: ") + outcome.reason;
        return outcome;
    }
    outcome.JSONfile = HeldText::fromFileBytes(read.bytes);
    return outcome;
}

AnalysisOutcome analyseCollection(const HeldText &JSONfile, PathStyle style,
                                  const AnalysisControl &control)
{
    QString parseError;
    const std::optional<JsonDocument> doc =
        JsonDocument::parse(JSONfile.text(), JSONfile.form(), &parseError);
    if (!doc) {
        AnalysisOutcome outcome;
        outcome.failure = kNotACollection + QStringLiteral("the file is not valid JSON (") +
                          parseError + QStringLiteral(")");
        return outcome;
    }
    return analyseCollection(*doc, JSONfile.form(), style, control);
}

AnalysisOutcome analyseCollection(const JsonDocument &doc, const TextForm &form, PathStyle style,
                                  const AnalysisControl &control)
{
    AnalysisOutcome outcome;
    outcome.failure = whyNotACollection(doc);
    // Leaves before either pass runs, so the catalogue is still empty.
    if (!outcome.failure.isEmpty())
        return outcome;

    PreProcessScenes(doc, form, outcome.catalogue);
    // Built from the catalogue the pre-pass has worked on, so it has to stand between the two
    // passes.
    const SceneAssociation association(outcome.catalogue);
    ProcessSourcesAndStingers(doc, form, style, association, outcome.catalogue, control);
    // A stopped pass may leave only some of the rows, so all are dropped. failure stays empty
    // here; the flag alone makes ok() false.
    if (control.cancelled()) {
        outcome.catalogue = Catalogue();
        outcome.cancelled = true;
    }
    return outcome;
}

AnalysisControl inFolderOf(const QString &path, PathStyle style, const AnalysisControl &control)
{
    // Works on a copy: the hooks and settings carry over, and the caller's own folder stays
    // unchanged.
    AnalysisControl inFolder = control;
    inFolder.collectionFolder = folderPart(path, style);
    return inFolder;
}

OpenedCollection analyseHeldText(const QString &path, const HeldText &JSONfile, PathStyle style,
                                 const AnalysisControl &control)
{
    return {path, JSONfile, analyseCollection(JSONfile, style, inFolderOf(path, style, control))};
}

OpenedCollection openCollection(const QString &path, PathStyle style,
                                const AnalysisControl &control)
{
    OpenedCollection opened;
    opened.path = path;
    LoadOutcome load = loadCollectionFile(path);
    if (!load.ok()) {
        opened.analysis.failure = load.failure;
        return opened;
    }
    opened.JSONfile = std::move(load.JSONfile);
    // Reads the text from opened, because load's copy was moved away just above.
    opened.analysis = analyseCollection(opened.JSONfile, style, inFolderOf(path, style, control));
    return opened;
}

} // namespace tessary
