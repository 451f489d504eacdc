/*
 * Turns a snapshot of OBS Studio's state into the JSON shape of a collection, analyses it, and
 * compares or joins the result with the analysis of a file. The functions share no state: they
 * read snapshots and catalogues and return new values. collectionJsonOf feeds analyseSnapshot,
 * whose catalogue can go on to the comparisons, to choicesFromObs or, with the user's choices, to
 * liveChangesFor. Source names tie catalogue rows to inputs, and rows are counted from 1 up to and
 * including SourceCount().
 */
#include "live/LiveSnapshot.h"

#include "core/PathConversions.h"

#include <QJsonArray>
#include <QSet>

namespace tessary {

QJsonObject collectionJsonOf(const LiveSnapshot &snapshot)
{
    QJsonArray sources;
    // Scenes go in ahead of the inputs, so the array holds all scenes and then all inputs, each
    // group in the snapshot's order.
    for (const LiveScene &scene : snapshot.scenes) {
        QJsonArray items;
        for (const QString &item : scene.items)
            items.append(QJsonObject{{QStringLiteral("name"), item}});
        sources.append(QJsonObject{
            {QStringLiteral("id"), QStringLiteral("scene")},
            {QStringLiteral("versioned_id"), QStringLiteral("scene")},
            {QStringLiteral("name"), scene.name},
            {QStringLiteral("settings"), QJsonObject{{QStringLiteral("items"), items}}}});
    }
    for (const LiveInput &input : snapshot.inputs) {
        QJsonArray filters;
        for (const LiveFilter &f : input.filters)
            filters.append(QJsonObject{{QStringLiteral("id"), f.kind},
                                       {QStringLiteral("name"), f.name},
                                       {QStringLiteral("settings"), f.settings}});
        // An input without an unversioned kind uses its versioned one for both members: kind
        // "x_v2" and an empty unversionedKind give "x_v2" as "id" and as "versioned_id".
        QJsonObject source{{QStringLiteral("id"),
                            input.unversionedKind.isEmpty() ? input.kind : input.unversionedKind},
                           {QStringLiteral("versioned_id"), input.kind},
                           {QStringLiteral("name"), input.name},
                           {QStringLiteral("settings"), input.settings}};
        // An input without filters gets no "filters" member at all, not an empty array.
        if (!filters.isEmpty())
            source.insert(QStringLiteral("filters"), filters);
        sources.append(source);
    }
    return {{QStringLiteral("name"), snapshot.collectionName},
            {QStringLiteral("sources"), sources},
            {QStringLiteral("transitions"), QJsonArray()}};
}

AnalysisOutcome analyseSnapshot(const LiveSnapshot &snapshot, PathStyle style)
{
    // The values themselves, read as from a UTF-8 text, so every row's
    // OBSPath is the very value OBS Studio holds; no text is written and
    // parsed again.
    return analyseCollection(JsonDocument::of(collectionJsonOf(snapshot)),
                             TextForm(TextEncoding::Utf8), style);
}

namespace {

// value with every string equal to a key of newValues replaced; true when
// anything changed.
bool replaceStrings(QJsonValue &value, const QHash<QString, QString> &newValues)
{
    if (value.isString()) {
        // Only a whole string counts as a match: with the key "C:/a.png", the value "C:/a.png" is
        // replaced and "C:/a.png.bak" is not. Names of object members are not looked at.
        const auto it = newValues.find(value.toString());
        if (it == newValues.end())
            return false;
        // The new text is not looked up again, so with a to b and b to c in the map, a becomes b
        // and stops there.
        value = *it;
        return true;
    }
    bool changed = false;
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // The element is a copy; a change reaches the array only through replace(), and the
            // array reaches value only through the assignment after the loop.
            QJsonValue element = array.at(i);
            if (replaceStrings(element, newValues)) {
                array.replace(i, element);
                changed = true;
            }
        }
        if (changed)
            value = array;
    } else if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            QJsonValue member = it.value();
            if (replaceStrings(member, newValues)) {
                // Assigning through the iterator swaps a value under an existing key, so no member
                // is added or removed while the loop runs.
                it.value() = member;
                changed = true;
            }
        }
        if (changed)
            value = object;
    }
    return changed;
}

// The top-level keys of settings that change.
QJsonObject changedKeys(const QJsonObject &settings, const QHash<QString, QString> &newValues)
{
    // A top-level value is kept whole even when one nested string changed: for
    // {"list":["a","b"],"loop":true} and a to c the result is {"list":["c","b"]}.
    QJsonObject changed;
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        QJsonValue value = it.value();
        if (replaceStrings(value, newValues))
            changed.insert(it.key(), value);
    }
    return changed;
}

} // namespace

QVector<LiveChange> liveChangesFor(const LiveSnapshot &snapshot, const Catalogue &catalogue,
                                   const RelinkChoices &choices, PathStyle style)
{
    // By source name: the values OBS Studio holds and what they become.
    QHash<QString, QHash<QString, QString>> bySource;
    for (int n = 1; n <= catalogue.SourceCount(); ++n) {
        // A row counts only when it is not Valid and its Filename has a choice; a choice for a
        // valid row's path has no effect through that row.
        const TSource &row = catalogue.SourceList[n];
        const auto choice = choices.find(row.Filename);
        if (row.Valid || choice == choices.end())
            continue;
        // Choices are looked up by Filename, but the key stored here is OBSPath, because that is
        // the text replaceStrings has to find in the settings.
        bySource[row.Name].insert(row.OBSPath, WindowsToUnix(*choice, style));
    }
    QVector<LiveChange> changes;
    for (const LiveInput &input : snapshot.inputs) {
        const auto values = bySource.find(input.name);
        if (values == bySource.end())
            continue;
        // One map serves the input's own settings and those of its filters, so a path used in both
        // yields a separate change for each.
        const QJsonObject own = changedKeys(input.settings, *values);
        if (!own.isEmpty())
            changes.append({input.name, QString(), own});
        for (const LiveFilter &f : input.filters) {
            const QJsonObject filterChange = changedKeys(f.settings, *values);
            if (!filterChange.isEmpty())
                changes.append({input.name, f.name, filterChange});
        }
    }
    return changes;
}

LiveDifferences differencesBetween(const Catalogue &fromFile, const Catalogue &fromObs,
                                   const LiveSnapshot &snapshot)
{
    QSet<QString> inputs;
    for (const LiveInput &input : snapshot.inputs)
        inputs.insert(input.name);
    // Rows become "name: path" texts, so two rows are equal when source name and Filename both
    // agree.
    auto rowsOf = [&inputs](const Catalogue &c) {
        QStringList rows;
        for (int n = 1; n <= c.SourceCount(); ++n)
            if (inputs.contains(c.SourceList[n].Name))
                rows << c.SourceList[n].Name + QStringLiteral(": ") + c.SourceList[n].Filename;
        return rows;
    };
    const QStringList file = rowsOf(fromFile);
    const QStringList obs = rowsOf(fromObs);
    const QSet<QString> fileSet(file.begin(), file.end());
    const QSet<QString> obsSet(obs.begin(), obs.end());
    // The lists give the order and the sets the quick lookup. Only presence counts: "A: x" twice
    // in the file and once in OBS Studio is no difference, and a missing row is reported once
    // however often it occurs.
    LiveDifferences d;
    for (const QString &row : file)
        if (!obsSet.contains(row) && !d.onlyInFile.contains(row))
            d.onlyInFile << row;
    for (const QString &row : obs)
        if (!fileSet.contains(row) && !d.onlyInObs.contains(row))
            d.onlyInObs << row;
    return d;
}

QStringList differingSources(const Catalogue &fromFile, const Catalogue &fromObs,
                             const LiveSnapshot &snapshot)
{
    QSet<QString> inputs;
    for (const LiveInput &input : snapshot.inputs)
        inputs.insert(input.name);
    auto pathsByName = [](const Catalogue &c) {
        QHash<QString, QStringList> paths;
        for (int n = 1; n <= c.SourceCount(); ++n)
            paths[c.SourceList[n].Name] << c.SourceList[n].Filename;
        return paths;
    };
    const QHash<QString, QStringList> file = pathsByName(fromFile);
    const QHash<QString, QStringList> obs = pathsByName(fromObs);
    QStringList names;
    for (int n = 1; n <= fromFile.SourceCount(); ++n) {
        const QString &name = fromFile.SourceList[n].Name;
        // value() gives an empty list for a name without rows, so a source whose rows are all gone
        // from fromObs counts as differing. Order matters too: x, y against y, x differs here,
        // though differencesBetween finds nothing.
        if (inputs.contains(name) && !names.contains(name) && file.value(name) != obs.value(name))
            names << name;
    }
    return names;
}

QStringList differingSources(const LiveSnapshot &snapshot, const Catalogue &fromFile,
                             PathStyle style)
{
    return differingSources(fromFile, analyseSnapshot(snapshot, style).catalogue, snapshot);
}

} // namespace tessary

namespace tessary {

RelinkChoices choicesFromObs(const Catalogue &fromFile, const Catalogue &fromObs)
{
    QHash<QString, QStringList> obsRows;
    for (int n = 1; n <= fromObs.SourceCount(); ++n)
        obsRows[fromObs.SourceList[n].Name] << fromObs.SourceList[n].Filename;
    QHash<QString, int> seen;
    RelinkChoices choices;
    for (int n = 1; n <= fromFile.SourceCount(); ++n) {
        const TSource &row = fromFile.SourceList[n];
        const auto rows = obsRows.constFind(row.Name);
        if (rows == obsRows.constEnd())
            continue;
        // k counts the earlier file rows of this source, from 0. With file rows p, q and OBS
        // Studio rows p, r, k = 0 finds equal paths and k = 1 gives the choice q to r.
        const int k = seen[row.Name]++;
        // File rows beyond the number OBS Studio holds have no partner and are passed over.
        // Choices are keyed by path alone, so when several rows share a Filename the first
        // differing partner wins.
        if (k < rows->size() && rows->at(k) != row.Filename && !choices.contains(row.Filename))
            choices.insert(row.Filename, rows->at(k));
    }
    return choices;
}

} // namespace tessary
