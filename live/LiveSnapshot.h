// What a running OBS Studio holds now, and the analysis of it: the same rows
// the file analysis gives, built from a collection-shaped JSON of OBS
// Studio's current inputs and their filters.
#pragma once

#include "analysis/CollectionAnalysis.h"
#include "core/PathStyle.h"
#include "live/ObsError.h"
#include "relink/Relinking.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace tessary {

struct LiveFilter
{
    QString name;
    QString kind;
    QJsonObject settings;
};

struct LiveInput
{
    QString name;
    QString kind;            // versioned, as OBS Studio names it now
    QString unversionedKind; // the "id" a collection file holds
    QJsonObject settings;    // as OBS Studio holds them (without defaults)
    QVector<LiveFilter> filters;
};

// A scene and the names of the sources it shows, top level first.
struct LiveScene
{
    QString name;
    QStringList items;
};

struct LiveSnapshot
{
    ObsError error = ObsError::None;
    QString errorText;
    QString collectionName; // the open collection's "name"
    QStringList collections;
    bool streaming = false;
    bool recording = false;
    QVector<LiveInput> inputs;
    QVector<LiveScene> scenes;

    bool ok() const { return error == ObsError::None; }
    bool live() const { return streaming || recording; }
};

// A collection file's shape of the snapshot: "name", "sources" with the
// scenes (their items by name) and the inputs ("id", "versioned_id", "name",
// "settings" and "filters"), no transitions.
QJsonObject collectionJsonOf(const LiveSnapshot &snapshot);

// The snapshot analysed as a loaded collection would be.
AnalysisOutcome analyseSnapshot(const LiveSnapshot &snapshot, PathStyle style = hostPathStyle());

// One change to send: an input's settings, or one of its filters' settings
// (filterName set), holding only the top-level keys that change.
struct LiveChange
{
    QString inputName;
    QString filterName;
    QJsonObject settings;
};

// The changes that give every input and filter holding a chosen missing
// path (a row's Filename) the new one, in the JSON form OBS Studio keeps.
// Nothing else is touched.
QVector<LiveChange> liveChangesFor(const LiveSnapshot &snapshot, const Catalogue &catalogue,
                                   const RelinkChoices &choices, PathStyle style = hostPathStyle());

// Row by row, where the file analysis and OBS Studio's current paths part:
// the rows (by source name and path) of one that the other lacks. Rows of
// sources OBS Studio does not list as inputs (transitions, scripts) are not
// compared.
struct LiveDifferences
{
    QStringList onlyInFile; // "name: path"
    QStringList onlyInObs;
    bool any() const { return !onlyInFile.isEmpty() || !onlyInObs.isEmpty(); }
};
LiveDifferences differencesBetween(const Catalogue &fromFile, const Catalogue &fromObs,
                                   const LiveSnapshot &snapshot);

// The sources of the file whose rows OBS Studio holds otherwise now: each
// source OBS Studio lists as an input whose paths, in order, are not the
// file's. Each name once, in the file's order. fromObs is the snapshot's
// analysis.
QStringList differingSources(const Catalogue &fromFile, const Catalogue &fromObs,
                             const LiveSnapshot &snapshot);
QStringList differingSources(const LiveSnapshot &snapshot, const Catalogue &fromFile,
                             PathStyle style = hostPathStyle());

} // namespace tessary

namespace tessary {

// "Use what OBS has now": for each source OBS Studio holds, its k-th row's
// path for the file's k-th row of the same source where they differ, as
// choices that relink the held text.
RelinkChoices choicesFromObs(const Catalogue &fromFile, const Catalogue &fromObs);

} // namespace tessary
