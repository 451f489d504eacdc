#include "analysis/RowMarks.h"

namespace tessary {

namespace {

// One key per row: the source's name and type, and the how-manieth row of
// that source it is (a playlist or a slide show gives several).
template <typename Visit> void forEachKeyed(const Catalogue &catalogue, Visit visit)
{
    QHash<QString, int> seen;
    for (int n = 1; n <= catalogue.SourceCount(); ++n) {
        const TSource &row = catalogue.SourceList[n];
        const QString source = row.SourceType + QChar(0) + row.Name;
        visit(n, source + QChar(0) + QString::number(seen[source]++));
    }
}

} // namespace

RowMarks::RowMarks(const Catalogue &catalogue)
{
    forEachKeyed(catalogue, [&](int n, const QString &key) {
        m_marks.insert(key, catalogue.SourceList[n].ExludeFromMigration);
    });
}

void RowMarks::applyTo(Catalogue &catalogue) const
{
    if (m_marks.isEmpty())
        return;
    forEachKeyed(catalogue, [&](int n, const QString &key) {
        const auto mark = m_marks.constFind(key);
        if (mark != m_marks.constEnd())
            catalogue.SourceList[n].ExludeFromMigration = *mark;
    });
}

} // namespace tessary
