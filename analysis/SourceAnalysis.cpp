#include "analysis/SourceAnalysis.h"

#include "analysis/FileTypes.h"
#include "analysis/KeptInPlace.h"
#include "core/BundlePath.h"
#include "core/PathConversions.h"
#include "core/PathParts.h"
#include "core/TextBridge.h"
#include "core/Utf8Repair.h"
#include "platform/FileSystem.h"
#include "platform/PathChecks.h"

#include <QHash>
#include <QVector>
#include <exception>
#include <optional>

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
bool playsLocalFile(const JsonValue &settings)
{
    const JsonValue flag = json::lookup(settings, u"is_local_file");
    return !(flag.isBool() && !flag.toBool());
}

// What a file of the later kinds is to the people who run the show.
enum class LaterRole
{
    Other,
    Page,   // a browser source's local page: moves with its folder
    Script, // moves with its folder
    Text,   // a text source's file: other programs keep writing it
};

// Builds the rows of one analysis, then tests them on disk all at once.
// Text and page files, filters' files, the stingers of scene items, track
// mattes and scripts are held back and follow all other rows, so that the
// rows of a collection without them keep their order.
class RowBuilder
{
public:
    RowBuilder(const TextForm &readAs, PathStyle style, QString collectionFolder, KeepRules rules,
               Catalogue &catalogue)
        : m_readAs(readAs), m_style(style), m_collectionFolder(std::move(collectionFolder)),
          m_rules(std::move(rules)), m_catalogue(catalogue)
    {}

    QString repaired(const QString &name) const { return utf8Repair(name, m_readAs); }

    // A single file: an image, a media file or a stinger video.
    void addFile(const QString &name, const QString &id, const QString &path, const QString &scenes)
    {
        m_first.append({newRow(name, id, path, scenes), Check::File, LaterRole::Other});
    }

    // A single file of the later kinds; placed after all other rows.
    void addLaterFile(const QString &name, const QString &id, const QString &path,
                      const QString &scenes, LaterRole role = LaterRole::Other)
    {
        TSource row = newRow(name, id, path, scenes);
        row.BlocksWhenMissing = false;
        m_later.append({std::move(row), Check::File, role});
    }

    // A script, named after its file.
    void addLaterScript(const QString &path)
    {
        TSource row =
            newRow(QString(), QStringLiteral("script"), path, QStringLiteral("* not applicable *"));
        row.Name = lastPart(row.Filename, m_style);
        row.BlocksWhenMissing = false;
        m_later.append({std::move(row), Check::File, LaterRole::Script});
    }

    // An entry of a playlist or slide show file list: a file or a folder.
    void addListEntry(const QString &name, const QString &id, const QString &path,
                      const QString &scenes)
    {
        m_first.append({newRow(name, id, path, scenes), Check::FileOrFolder, LaterRole::Other});
    }

    // Tests each distinct path once, side by side, and adds the rows in
    // their order with the answers. False when cancelled first.
    bool finish(const AnalysisControl &control)
    {
        QHash<QString, std::size_t> indexOf;
        std::vector<std::u16string> paths;
        for (const QVector<PendingRow> *rows : {&m_first, &m_later}) {
            for (const PendingRow &pending : *rows) {
                const QString &path = pending.row.Filename;
                if (!path.isEmpty() && !indexOf.contains(path)) {
                    indexOf.insert(path, paths.size());
                    paths.push_back(toU16(path));
                }
            }
        }
        const int total = int(paths.size());
        platform::PathCheckHooks hooks;
        hooks.progress = [&control, total](std::size_t settled) {
            control.report(int(settled), total);
        };
        hooks.stopRequested = [&control] { return control.cancelled(); };
        const platform::PathCheckResult checked = platform::checkPaths(
            paths,
            control.presence ? control.presence : platform::PresenceCheck(platform::presenceOf),
            control.pathChecks, hooks);
        if (checked.stopped)
            return false;

        for (QVector<PendingRow> *rows : {&m_first, &m_later}) {
            for (PendingRow &pending : *rows) {
                const auto found = indexOf.constFind(pending.row.Filename);
                complete(pending, found == indexOf.constEnd() ? platform::PathAnswer()
                                                              : checked.answers[*found]);
                m_catalogue.SourceList.add(std::move(pending.row));
            }
            rows->clear();
        }
        return true;
    }

private:
    // What the disk is asked about a row: a file, or a file and else a folder.
    enum class Check
    {
        File,
        FileOrFolder,
    };

    struct PendingRow
    {
        TSource row;
        Check check;
        LaterRole role;
    };

    TSource newRow(const QString &name, const QString &id, const QString &path,
                   const QString &scenes) const
    {
        TSource row;
        row.Name = name;
        row.SourceType = id;
        row.Filename = UnixToWindows(path, m_style, m_readAs);
        // A packed collection names its media relative to its own folder.
        if (path.startsWith(QLatin1String("./"))) {
            const QString inside = bundlePathInside(repaired(path), m_collectionFolder, m_style);
            if (!inside.isEmpty())
                row.Filename = inside;
        }
        row.Scenes = scenes;
        row.OBSPath = path;
        row.OBSFilePart = lastPart(PathToWindows(path, m_style), m_style);
        return row;
    }

    // The file test's result, or for a list entry that is no file the
    // folder test's; then what stays where it is.
    void complete(PendingRow &pending, const platform::PathAnswer &answer)
    {
        TSource &row = pending.row;
        row.NoAnswer = !answer.answered;
        row.IsDirectory = false;
        row.Valid = answer.presence == platform::Presence::File;
        row.Icon = row.Valid ? iconForExtension(upperExtensionOf(row.Filename, m_style))
                             : ItemIcon::Status404;
        if (pending.check == Check::FileOrFolder && answer.presence == platform::Presence::Folder) {
            row.IsDirectory = true;
            row.Valid = true;
            row.Icon = ItemIcon::StatusDir;
        }
        decideKeeping(row, pending.role);
    }

    // What stays where it is starts excluded; a page or script that can
    // take its folder along moves with it.
    void decideKeeping(TSource &row, LaterRole role)
    {
        if (isInsideObsInstallation(row.Filename, m_style, m_rules.obsInstallations))
            row.Kept = KeptReason::PartOfObs;
        else if (role == LaterRole::Text)
            row.Kept = KeptReason::WrittenByAnotherProgram;
        else if ((role == LaterRole::Page || role == LaterRole::Script) && row.Valid) {
            // A folder that cannot be listed leaves the file to move alone.
            switch (folderFit(folderPart(row.Filename, m_style))) {
            case FolderFit::Fits:
                row.MovesWithFolder = true;
                break;
            case FolderFit::TooLarge:
                row.Kept = KeptReason::FolderTooLarge;
                break;
            case FolderFit::Unreadable:
                break;
            }
        }
        row.ExludeFromMigration = row.Kept != KeptReason::None;
    }

    // Looked at once per folder and analysis: several pages may share one.
    FolderFit folderFit(const QString &folder)
    {
        const auto known = m_folderFits.constFind(folder);
        if (known != m_folderFits.constEnd())
            return *known;
        const FolderFit fit = isRootOrPersonalFolder(folder, m_style, m_rules.personalFolders)
                                  ? FolderFit::TooLarge
                                  : measureFolder(folder, m_rules.limits);
        m_folderFits.insert(folder, fit);
        return fit;
    }

    TextForm m_readAs;
    PathStyle m_style;
    QString m_collectionFolder;
    KeepRules m_rules;
    QHash<QString, FolderFit> m_folderFits;
    Catalogue &m_catalogue;
    QVector<PendingRow> m_first;
    QVector<PendingRow> m_later;
};

// An entry's type as written: "id", or "versioned_id" when "id" is absent.
QString typeOf(const JsonValue &entry)
{
    const QString id = json::readText(entry, u"id");
    return id.isEmpty() ? json::readText(entry, u"versioned_id") : id;
}

// A type without its version: OBS names a newer version of a source
// "text_gdiplus_v3" and also writes the plain "text_gdiplus" beside it.
QStringView plainType(QStringView type)
{
    const qsizetype mark = type.lastIndexOf(u"_v");
    if (mark <= 0 || mark + 2 == type.size())
        return type;
    for (const QChar c : type.mid(mark + 2)) {
        if (c < u'0' || c > u'9')
            return type;
    }
    return type.left(mark);
}

// A flag as OBS reads it: true only for a JSON true; absent means false.
bool flagSet(const JsonValue &settings, QStringView key)
{
    return json::lookup(settings, key).toBool(false);
}

// A setting that names a file OBS reads, when its flag (if any) is set.
struct FileSetting
{
    QStringView type;    // plain type
    QStringView pathKey; // in "settings"
    QStringView flagKey; // empty: read whenever the path is not empty
};

constexpr FileSetting kSourceFiles[] = {
    {u"browser_source", u"local_file", u"is_local_file"},
    {u"text_gdiplus", u"file", u"read_from_file"},
    {u"text_ft2_source", u"text_file", u"from_file"},
};

constexpr FileSetting kFilterFiles[] = {
    {u"mask_filter", u"image_path", {}},
    {u"clut_filter", u"image_path", {}},
    {u"shader_filter", u"shader_file_name", u"from_file"},
};

// The file that entry, of the plain type given, makes OBS read by one of
// settings; empty when none.
template <std::size_t N>
QString fileReadBy(const JsonValue &entry, QStringView plain, const FileSetting (&settings)[N])
{
    for (const FileSetting &setting : settings) {
        if (plain != setting.type)
            continue;
        const JsonValue values = json::lookup(entry, u"settings");
        if (!setting.flagKey.isEmpty() && !flagSet(values, setting.flagKey))
            return {};
        return json::readText(values, setting.pathKey);
    }
    return {};
}

bool isStinger(const JsonValue &transition)
{
    // Most items' transitions are no more than a duration: no type at all.
    if (!transition.contains(u"id") && !transition.contains(u"versioned_id"))
        return false;
    return plainType(typeOf(transition)) == u"obs_stinger_transition";
}

// The separate matte video of a stinger: read only when the matte is on and
// its layout is "separate file" (2); the layout defaults to 0.
QString trackMatteOf(const JsonValue &settings)
{
    if (!flagSet(settings, u"track_matte_enabled") ||
        json::lookup(settings, u"track_matte_layout").toInt(0) != 2)
        return {};
    return json::readText(settings, u"track_matte_path");
}

// The stinger videos of one scene item, shown and hidden.
void examineItemTransitions(const JsonValue &item, const QString &sceneName, RowBuilder &rows)
{
    // Every item carries both objects, most with no more than a duration.
    for (const QStringView key :
         {QStringView(u"show_transition"), QStringView(u"hide_transition")}) {
        const JsonValue transition = item.value(key);
        if (!isStinger(transition))
            continue;
        // A grouped item is also saved in its group's parent scene, marked as
        // a backup that OBS never loads; the group's own copy counts.
        if (item.value(u"group_item_backup").toBool(false))
            return;
        const QString name = rows.repaired(json::readText(item, u"name"));
        const QString id = typeOf(transition);
        const JsonValue settings = json::lookup(transition, u"transition");
        for (const QString &path : {json::readText(settings, u"path"), trackMatteOf(settings)}) {
            if (!path.isEmpty())
                rows.addLaterFile(name, id, path, sceneName);
        }
    }
}

// Adds the rows of the later kinds for one entry of "sources" or "groups":
// its own text or page file, its filters' files and, for a scene or group,
// the stinger videos of its items.
void examineLaterKinds(const JsonValue &entry, const QString &type, const SceneAssociation &scenes,
                       RowBuilder &rows)
{
    const QStringView plain = plainType(type);
    const QString ownFile = fileReadBy(entry, plain, kSourceFiles);
    const LaterRole ownRole = plain == u"browser_source"   ? LaterRole::Page
                              : plain.startsWith(u"text_") ? LaterRole::Text
                                                           : LaterRole::Other;
    const std::optional<JsonArray> filters = json::readArray(entry, u"filters");
    const bool holdsItems = plain == u"scene" || plain == u"group";
    if (ownFile.isEmpty() && !filters && !holdsItems)
        return;

    const QString name = rows.repaired(json::readText(entry, u"name"));
    if (!ownFile.isEmpty())
        rows.addLaterFile(name, type, ownFile, scenes.ListAssociatedScenes(name), ownRole);
    if (filters) {
        for (const JsonValue filter : *filters) {
            const QString filterType = typeOf(filter);
            const QString path = fileReadBy(filter, plainType(filterType), kFilterFiles);
            if (!path.isEmpty())
                rows.addLaterFile(name, filterType, path, scenes.ListAssociatedScenes(name));
        }
    }
    if (holdsItems) {
        const std::optional<JsonArray> items = json::readArray(entry, u"settings.items");
        for (const JsonValue item : items.value_or(JsonArray()))
            examineItemTransitions(item, name, rows);
    }
}

// Adds the rows of one entry of "sources".
void examineSource(const JsonValue &entry, const SceneAssociation &scenes, RowBuilder &rows)
{
    const QString id = typeOf(entry);
    examineLaterKinds(entry, id, scenes, rows);

    const bool single = id == u"image_source" || id == u"ffmpeg_source";
    const bool playlist = id == u"vlc_source";
    // OBS 30 and later write the slide show's second version as "slideshow"
    // with "versioned_id" "slideshow_v2".
    if (!single && !playlist && plainType(id) != u"slideshow")
        return;

    const QString name = rows.repaired(json::readText(entry, u"name"));
    const JsonValue settings = json::lookup(entry, u"settings");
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
    const std::optional<JsonArray> list =
        json::readArray(settings, playlist ? u"playlist" : u"files");
    if (!list)
        return;
    const QString shownIn = scenes.ListAssociatedScenes(name);
    for (const JsonValue element : *list) {
        const QString path = json::readText(element, u"value");
        if (path.isEmpty() || (playlist && isStreamAddress(path)))
            continue;
        rows.addListEntry(name, id, path, shownIn);
    }
}

} // namespace

void ProcessSourcesAndStingers(const JsonDocument &doc, const TextForm &readAs, PathStyle style,
                               const SceneAssociation &scenes, Catalogue &catalogue,
                               const AnalysisControl &control)
{
    catalogue.SourceList.clear();
    catalogue.CollectionName = json::readText(doc.root(), u"name");
    const JsonArray sources = json::readArray(doc.root(), u"sources").value_or(JsonArray());
    const JsonArray groups = json::readArray(doc.root(), u"groups").value_or(JsonArray());
    const JsonArray transitions = json::readArray(doc.root(), u"transitions").value_or(JsonArray());
    RowBuilder rows(readAs, style, control.collectionFolder,
                    control.keepRules ? *control.keepRules : KeepRules::ofThisHost(), catalogue);

    // A failure while one source is examined ends the sources part; the rows
    // found so far are complete and stay, and the transitions still count.
    try {
        for (const JsonValue entry : sources) {
            if (control.cancelled())
                return;
            examineSource(entry, scenes, rows);
        }
    } catch (const std::exception &) {
    }
    try {
        for (const JsonValue entry : groups) {
            if (control.cancelled())
                return;
            examineLaterKinds(entry, typeOf(entry), scenes, rows);
        }
    } catch (const std::exception &) {
    }

    const QString notApplicable = QStringLiteral("* not applicable *");
    for (const JsonValue entry : transitions) {
        if (control.cancelled())
            return;
        const QString id = json::readText(entry, u"id");
        if (id == u"obs_stinger_transition") {
            const QString name = rows.repaired(json::readText(entry, u"name"));
            const JsonValue settings = json::lookup(entry, u"settings");
            const QString path = json::readText(settings, u"path");
            if (!path.isEmpty())
                rows.addFile(name, id, path, notApplicable);
            const QString matte = trackMatteOf(settings);
            if (!matte.isEmpty())
                rows.addLaterFile(name, id, matte, notApplicable);
        }
    }

    // The scripts tool keeps the scripts it runs with the collection.
    const std::optional<JsonArray> scripts = json::readArray(doc.root(), u"modules.scripts-tool");
    for (const JsonValue script : scripts.value_or(JsonArray())) {
        const QString path = json::readText(script, u"path");
        if (!path.isEmpty())
            rows.addLaterScript(path);
    }
    rows.finish(control);
}

} // namespace tessary
