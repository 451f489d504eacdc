#include "analysis/SourceAnalysis.h"

#include "analysis/ItemIconTable.h"
#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "platform/FileSystem.h"

#include <exception>

namespace tessary {

namespace {

// A playlist entry that OBS streams from the network rather than reads from
// disk (rtsp://host/live, https://host/a.m3u8).
bool isStreamAddress(const QString &path)
{
    return path.contains(QStringLiteral("://"));
}

// OBS plays a media source from "input" (a network address) when
// "is_local_file" is false; "local_file" may then still hold an old path that
// is no longer used. A missing flag means a local file.
bool playsLocalFile(const QJsonValue &settings)
{
    const QJsonValue flag = json::lookup(settings, u"is_local_file");
    return !(flag.isBool() && !flag.toBool());
}

// Builds the rows of one analysis and tests each on disk.
class RowBuilder
{
public:
    RowBuilder(TextEncoding readAs, PathStyle style, Catalogue &catalogue)
        : m_readAs(readAs), m_style(style), m_catalogue(catalogue)
    {}

    QString repaired(const QString &name) const { return utf8Repair(name, m_readAs); }

    // A single file: an image, a media file or a stinger video.
    void addFile(const QString &name, const QString &id, const QString &path, const QString &scenes)
    {
        TSource row = newRow(name, id, path, scenes);
        applyFileResult(row);
        m_catalogue.SourceList.add(std::move(row));
    }

    // An entry of a playlist or slide show file list: a file or a folder.
    void addListEntry(const QString &name, const QString &id, const QString &path,
                      const QString &scenes)
    {
        TSource row = newRow(name, id, path, scenes);
        // An existing file is never a folder, so most entries need one look
        // at the disk; only the others are asked whether they are folders.
        applyFileResult(row);
        if (!row.Valid && IsDirectoryPath(row.Filename)) {
            row.IsDirectory = true;
            row.Valid = platform::isDirectoryPath(toU16(row.Filename));
            row.Icon = row.Valid ? ItemIcon::StatusDir : ItemIcon::Status404;
        }
        m_catalogue.SourceList.add(std::move(row));
    }

private:
    TSource newRow(const QString &name, const QString &id, const QString &path,
                   const QString &scenes) const
    {
        TSource row;
        row.Name = name;
        row.SourceType = id;
        row.Filename = UnixToWindows(path, m_style, m_readAs);
        row.Scenes = scenes;
        row.OBSPath = path;
        row.OBSFilePart = lastPart(PathToWindows(path, m_style), m_style);
        return row;
    }

    void applyFileResult(TSource &row) const
    {
        row.IsDirectory = false;
        row.Valid = platform::fileExists(toU16(row.Filename));
        row.Icon = row.Valid ? iconForExtension(upperExtensionOf(row.Filename, m_style))
                             : ItemIcon::Status404;
    }

    TextEncoding m_readAs;
    PathStyle m_style;
    Catalogue &m_catalogue;
};

// Adds the rows of one entry of "sources".
void examineSource(const QJsonValue &entry, const SceneAssociation &scenes, RowBuilder &rows)
{
    const QString id = json::readText(entry, u"id");
    const bool single = id == u"image_source" || id == u"ffmpeg_source";
    const bool playlist = id == u"vlc_source";
    if (!single && !playlist && id != u"slideshow")
        return;

    const QString name = rows.repaired(json::readText(entry, u"name"));
    const QJsonValue settings = json::lookup(entry, u"settings");
    if (single) {
        if (id == u"ffmpeg_source" && !playsLocalFile(settings))
            return;
        const QString path =
            json::readText(settings, id == u"image_source" ? u"file" : u"local_file");
        if (!path.isEmpty())
            rows.addFile(name, id, path, scenes.ListAssociatedScenes(name));
        return;
    }

    // Every element counts, however long the list; a "playlist" or "files"
    // that is no list names nothing.
    const std::optional<QJsonArray> list =
        json::readArray(settings, playlist ? u"playlist" : u"files");
    if (!list)
        return;
    const QString shownIn = scenes.ListAssociatedScenes(name);
    for (const QJsonValue element : *list) {
        const QString path = json::readText(element, u"value");
        if (path.isEmpty() || (playlist && isStreamAddress(path)))
            continue;
        rows.addListEntry(name, id, path, shownIn);
    }
}

} // namespace

void ProcessSourcesAndStingers(const JsonDocument &doc, TextEncoding readAs, PathStyle style,
                               const SceneAssociation &scenes, Catalogue &catalogue,
                               const AnalysisControl &control)
{
    catalogue.SourceList.clear();
    catalogue.CollectionName = json::readText(doc.root(), u"name");
    const QJsonArray sources = json::readArray(doc.root(), u"sources").value_or(QJsonArray());
    const QJsonArray transitions =
        json::readArray(doc.root(), u"transitions").value_or(QJsonArray());
    const int total = int(sources.size() + transitions.size());
    int done = 0;
    RowBuilder rows(readAs, style, catalogue);

    // A failure while one source is examined ends the sources part; the rows
    // found so far are complete and stay, and the transitions still count.
    try {
        for (const QJsonValue entry : sources) {
            if (control.cancelled())
                return;
            examineSource(entry, scenes, rows);
            control.report(++done, total);
        }
    } catch (const std::exception &) {
        done = int(sources.size());
    }

    for (const QJsonValue entry : transitions) {
        if (control.cancelled())
            return;
        const QString id = json::readText(entry, u"id");
        if (id == u"obs_stinger_transition") {
            const QString path = json::readText(entry, u"settings.path");
            if (!path.isEmpty())
                rows.addFile(rows.repaired(json::readText(entry, u"name")), id, path,
                             QStringLiteral("* not applicable *"));
        }
        control.report(++done, total);
    }
}

} // namespace tessary
