/*
 * Finds where two analyses of a collection hold different paths, and sorts the differences by who
 * made them. Rows are grouped by source name and paired by position within the name; an unequal
 * pair is either a relink not sent yet or a path OBS Studio holds otherwise. The counts and lists
 * gathered on the way feed text() and details().
 */
#include "app/LiveComparison.h"

#include <QHash>
#include <QSet>

namespace tessary {

QString rowCountText(int rows)
{
    return rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
}

QString LiveComparison::text() const
{
    QStringList parts;
    if (obsChanged > 0)
        parts << QStringLiteral("OBS Studio holds other paths than the file for %1")
                     .arg(rowCountText(obsChanged));
    if (notYetInObs > 0)
        parts << QStringLiteral("Found paths not in OBS Studio yet for %1")
                     .arg(rowCountText(notYetInObs));
    return parts.join(QStringLiteral("; "));
}

QString LiveComparison::details() const
{
    if (obsChanged == 0)
        return {};
    return QStringLiteral("In the file:\n%1\n\nIn OBS Studio now:\n%2")
        .arg(inFile.join(u'\n'), inObs.join(u'\n'));
}

LiveComparison compareWithObs(const Catalogue &loaded, const Catalogue &fromObs,
                              const LiveSnapshot &snapshot, const RelinkChoices &relinked)
{
    QSet<QString> inputs;
    for (const LiveInput &input : snapshot.inputs)
        inputs.insert(input.name);
    // SourceList is read from index 1 to SourceCount(). A source with several files has several
    // rows, kept in list order.
    QHash<QString, QStringList> obsRows;
    for (int n = 1; n <= fromObs.SourceCount(); ++n)
        obsRows[fromObs.SourceList[n].Name] << fromObs.SourceList[n].Filename;
    QHash<QString, QStringList> loadedRows;
    QStringList order;
    for (int n = 1; n <= loaded.SourceCount(); ++n) {
        const QString &name = loaded.SourceList[n].Name;
        if (!inputs.contains(name))
            continue;
        if (!loadedRows.contains(name))
            order << name;
        loadedRows[name] << loaded.SourceList[n].Filename;
    }

    LiveComparison c;
    const auto row = [](const QString &name, const QString &path) {
        return name + QStringLiteral(": ") + path;
    };
    for (const QString &name : order) {
        const QStringList &mine = loadedRows[name];
        const QStringList theirs = obsRows.value(name);
        bool changed = false;
        // With two loaded rows and one in OBS Studio, k = 1 has no partner: it counts as changed
        // and adds a line to inFile alone. value(k) gives an empty string there, hence the size
        // checks.
        for (int k = 0; k < qMax(mine.size(), theirs.size()); ++k) {
            const QString here = mine.value(k);
            const QString there = theirs.value(k);
            if (k < mine.size() && k < theirs.size() && here == there)
                continue;
            if (k < mine.size() && k < theirs.size() && relinked.value(there) == here) {
                ++c.notYetInObs; // the user's relink, not sent yet
                continue;
            }
            ++c.obsChanged;
            changed = true;
            if (k < mine.size())
                c.inFile << row(name, here);
            if (k < theirs.size())
                c.inObs << row(name, there);
            // A loaded path used by several rows keeps the first OBS Studio path found for it.
            if (k < mine.size() && k < theirs.size() && !c.fromObs.contains(here))
                c.fromObs.insert(here, there);
        }
        if (changed)
            c.obsChangedSources << name;
    }
    return c;
}

} // namespace tessary
