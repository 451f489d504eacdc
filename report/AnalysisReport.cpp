#include "report/AnalysisReport.h"

#include "core/PathParts.h"
#include "core/Utf8Repair.h"

#include <QSet>

namespace tessary {

namespace {

// A blank report line holds one space, so pasting it elsewhere keeps the line.
const QString kBlank = QStringLiteral(" ");
const QString kSeparator = QString(84, QLatin1Char('='));

// Hands each line on as it is made. A line made of parts is joined in one
// text that serves every line: a report of a large show has hundreds of
// thousands, and a sink that writes them out keeps none.
class LineOut
{
public:
    explicit LineOut(const ReportLineSink &sink) : m_sink(sink) {}
    LineOut &operator<<(const QString &line)
    {
        m_sink(line);
        return *this;
    }
    void join(QLatin1String label, QStringView value, QLatin1String end = {})
    {
        m_line.resize(0);
        m_line.append(label).append(value).append(end);
        m_sink(m_line);
    }

private:
    const ReportLineSink &m_sink;
    QString m_line;
};

void addHeading(LineOut &lines, const QString &title)
{
    lines << kSeparator << title << kSeparator << kBlank;
}

// A list of distinct texts in order of first appearance. The comparison is
// exact and case-sensitive: C:\Media\ and c:\media\ are two entries. The set
// keeps a collection with thousands of folders linear.
class DistinctList
{
public:
    explicit DistinctList(QStringList &list) : m_list(list) {}

    void add(const QString &entry)
    {
        if (!m_seen.contains(entry)) {
            m_seen.insert(entry);
            m_list << entry;
        }
    }

private:
    QStringList &m_list;
    QSet<QString> m_seen;
};

// The listing is written only when the last scene shows at least one item,
// the same test the scene association makes.
bool sceneListingWanted(const Catalogue &catalogue)
{
    const int count = catalogue.SceneCount();
    return count > 0 && catalogue.SceneList[count].Numsources() > 0;
}

} // namespace

QString AnalysisReport::text() const
{
    return lines.join(QLatin1Char('\n'));
}

AnalysisReport MakeReport(const Catalogue &catalogue, const QString &loadedFile,
                          const TextForm &readAs, PathStyle style)
{
    QStringList lines;
    // Each line kept in a text of its own size, not in the one WriteReport
    // joins its lines in.
    AnalysisReport report =
        WriteReport(catalogue, loadedFile, readAs, style, [&lines](const QString &line) {
            lines << line;
            lines.last().squeeze();
        });
    report.lines = std::move(lines);
    return report;
}

AnalysisReport WriteReport(const Catalogue &catalogue, const QString &loadedFile,
                           const TextForm &readAs, PathStyle style, const ReportLineSink &sink)
{
    AnalysisReport report;
    LineOut lines(sink);

    lines.join(QLatin1String("Name of scene collection is \""),
               utf8Repair(catalogue.CollectionName, readAs), QLatin1String("\""));
    lines << QStringLiteral("File name is ") + loadedFile;
    lines << kBlank;

    addHeading(lines, QStringLiteral("=  Scenes and associated sources"));
    if (sceneListingWanted(catalogue)) {
        for (const TScene &scene : catalogue.SceneList) {
            lines.join(QLatin1String("Scene \""), scene.Name, QLatin1String("\""));
            for (const TSourceInfo &item : scene.Sources)
                lines.join(QLatin1String("    Source \""), item.Source, QLatin1String("\""));
            lines << kBlank;
        }
    }
    lines << kBlank
          << QStringLiteral("Total number of scenes: ") + QString::number(catalogue.SceneCount())
          << kBlank << kBlank;

    addHeading(lines, QStringLiteral("=  Sources and transitions status"));
    DistinctList folders(report.Folderlist);
    DistinctList types(report.Typelist);
    for (const TSource &row : catalogue.SourceList) {
        lines.join(QLatin1String("Item name: "), row.Name);
        lines.join(QLatin1String("   File: "), row.Filename);
        lines.join(QLatin1String("   Type: "), row.SourceType);
        lines.join(QLatin1String("   Used in: "), row.Scenes);
        lines << (row.Valid ? QStringLiteral("   Status: OK - item exists")
                            : QStringLiteral("   Status: -------> ERROR - item not found"));
        if (row.NoAnswer)
            lines << QStringLiteral("   Reason: the disk gave no answer in time");
        lines << kBlank;
        folders.add(folderPart(row.Filename, style));
        types.add(row.SourceType);
    }
    lines << kBlank
          << QStringLiteral("Total number of media sources and transitions: ") +
                 QString::number(catalogue.SourceCount())
          << kBlank << kBlank;

    addHeading(lines, QStringLiteral("=  Folders in use for media files"));
    for (const QString &folder : report.Folderlist)
        lines.join(QLatin1String("Folder: "), folder);
    lines << kBlank
          << QStringLiteral("Total number of folders that host media files: ") +
                 QString::number(report.Folderlist.size())
          << kBlank;

    lines << kBlank;
    addHeading(lines, QStringLiteral("=  Media source types used"));
    for (const QString &type : report.Typelist)
        lines.join(QLatin1String("Type: "), type);
    lines << kBlank
          << QStringLiteral("Total number of media source types used: ") +
                 QString::number(report.Typelist.size())
          << kBlank;

    return report;
}

} // namespace tessary
