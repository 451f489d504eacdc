/*
 * Moves the text of an OBS Studio collection from one system to another without reserializing it.
 * A small scanner records where the ids and setting names of the sources stand, a table of
 * matching kinds supplies the new ids, and the literals are replaced in place, so the rest of the
 * text keeps its layout. A second pass then exchanges paths into another system's OBS Studio
 * installation for files that exist here. What was changed or had to stay is gathered as messages
 * along the way; windowsPathsIn() separately lists the Windows paths a text holds.
 */
#include "migration/SourceKinds.h"

#include "analysis/JsonStringRewriter.h"
#include "core/Utf8Repair.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace tessary {

namespace {

// The enum's value is the column in a row's ids and versioned arrays, so the order of ObsSystem
// and of the table's columns must agree: Windows, Linux, macOS.
int index(ObsSystem system)
{
    return int(system);
}

// A string literal of the text: where it stands and what it says.
struct Literal
{
    // Position of the opening quote in the scanned text; it holds until that text is edited.
    qsizetype start = 0;
    qsizetype length = 0; // quotes included
    QString value;
};

// What the text says about one entry of the root object's "sources".
struct SourceEntry
{
    // Stays empty when the member is missing or is no string; adaptToSystem() then skips the
    // source.
    std::optional<Literal> id;
    std::optional<Literal> versionedId;
    QString name;
    // Places of the names, not of their values: a rename touches the name and leaves the value
    // alone.
    QVector<Literal> settingNames; // the member names of its "settings"
};

// A reader of the JSON text that remembers where the literals of the
// sources stand. It expects a valid document (the analysis parsed it) and
// gives up at anything else.
class SourceScanner
{
public:
    // Keeps a reference, so the text must outlive the scanner and stay unchanged during scan().
    explicit SourceScanner(const QString &text) : m_text(text) {}

    // Reads one value from the start of the text. A document without "sources" gives an empty
    // list, not nullopt. The position is not reset, so a scanner serves for one scan.
    std::optional<QVector<SourceEntry>> scan()
    {
        skipSpace();
        if (!value(0))
            return std::nullopt;
        return m_sources;
    }

private:
    // level 0: the root; 1: its "sources"; 2: an element of "sources";
    // 4: that source's "settings"; -1: anything else.
    bool value(int level)
    {
        if (m_at >= m_text.size())
            return false;
        const QChar c = m_text[m_at];
        if (c == u'{')
            return object(level);
        if (c == u'[')
            return array(level);
        if (c == u'"')
            return literal().has_value();
        // Numbers, true, false and null are skipped up to the next delimiter, which is left for
        // the caller to read.
        while (m_at < m_text.size() && !QStringLiteral(",}] \t\r\n").contains(m_text[m_at]))
            ++m_at;
        return true;
    }

    bool object(int level)
    {
        ++m_at;
        const bool isSource = level == 2;
        // Added before its members are read, so m_sources.back() is this source until its closing
        // brace; objects nested inside it have other levels and add no entry.
        if (isSource)
            m_sources.push_back({});
        skipSpace();
        if (peek(u'}'))
            return ++m_at, true;
        for (;;) {
            skipSpace();
            const std::optional<Literal> key = literal();
            if (!key)
                return false;
            skipSpace();
            if (!peek(u':'))
                return false;
            ++m_at;
            skipSpace();
            // A name counts at its own level alone: a "sources" or "settings" member deeper down
            // gets -1 and is passed over.
            int inner = -1;
            if (level == 0 && key->value == QLatin1String("sources"))
                inner = 1;
            else if (isSource && key->value == QLatin1String("settings"))
                inner = 4;
            // Level 4 is reached from inside a source, so back() exists. Objects within the
            // settings are read at -1, so their member names are not collected.
            if (level == 4)
                m_sources.back().settingNames << *key;
            // These strings are read here because their positions or values are needed; with any
            // other type of value the member goes through value() and leaves the entry unset.
            if (isSource && peek(u'"') &&
                (key->value == QLatin1String("id") || key->value == QLatin1String("versioned_id") ||
                 key->value == QLatin1String("name"))) {
                const std::optional<Literal> text = literal();
                if (!text)
                    return false;
                SourceEntry &source = m_sources.back();
                if (key->value == QLatin1String("id"))
                    source.id = text;
                else if (key->value == QLatin1String("versioned_id"))
                    source.versionedId = text;
                else
                    source.name = text->value;
            } else if (!value(inner)) {
                return false;
            }
            skipSpace();
            if (peek(u','))
                ++m_at;
            else if (peek(u'}'))
                return ++m_at, true;
            else
                return false;
        }
    }

    bool array(int level)
    {
        ++m_at;
        skipSpace();
        if (peek(u']'))
            return ++m_at, true;
        for (;;) {
            skipSpace();
            // Elements become sources in the root's "sources" array alone. Any other array, such
            // as a list inside a source, passes -1 down, so its objects are skipped even if they
            // have an "id".
            if (!value(level == 1 ? 2 : -1))
                return false;
            skipSpace();
            if (peek(u','))
                ++m_at;
            else if (peek(u']'))
                return ++m_at, true;
            else
                return false;
        }
    }

    // Reads the string at the current position and leaves the position after its closing quote;
    // nullopt when no string starts here or the text ends inside it.
    std::optional<Literal> literal()
    {
        if (!peek(u'"'))
            return std::nullopt;
        Literal result;
        result.start = m_at++;
        bool escaped = false;
        while (m_at < m_text.size() && m_text[m_at] != u'"') {
            escaped = escaped || m_text[m_at] == u'\\';
            // A backslash takes the next character with it, so an escaped quote does not end the
            // string. In "a\"b" the steps go from a to the backslash, over the quote to b, and
            // stop at the last quote: length 6, value a"b.
            m_at += m_text[m_at] == u'\\' ? 2 : 1;
        }
        // The double step can pass the end of the text, which this test covers too.
        if (m_at >= m_text.size())
            return std::nullopt;
        ++m_at;
        result.length = m_at - result.start;
        // The view leaves out both quotes; the length in the result keeps them, since an edit
        // replaces the whole literal.
        const QStringView body(m_text.constData() + result.start + 1, result.length - 2);
        if (!escaped) {
            result.value = body.toString();
        } else {
            // Escapes are rare in names and ids; the parser resolves them.
            const QJsonDocument one = QJsonDocument::fromJson(
                (u'[' + m_text.mid(result.start, result.length) + u']').toUtf8());
            // The literal is wrapped in brackets because QJsonDocument is made for documents with
            // an array or object at the root.
            result.value = one.array().at(0).toString();
        }
        return result;
    }

    void skipSpace()
    {
        while (m_at < m_text.size() && QStringLiteral(" \t\r\n").contains(m_text[m_at]))
            ++m_at;
    }
    bool peek(char16_t c) const { return m_at < m_text.size() && m_text[m_at] == c; }

    const QString &m_text;
    qsizetype m_at = 0;
    QVector<SourceEntry> m_sources;
};

// A replacement to be made later; start and length refer to the text as it was scanned, before any
// edit.
struct Edit
{
    qsizetype start;
    qsizetype length;
    QString literal;
};

// The row and the system of a kind, when the table knows it.
struct KindPlace
{
    // Null for a kind outside the table. The pointer stays valid because the table is a static
    // that is never changed.
    const SourceKindPair *pair = nullptr;
    bool here = false; // this system has the kind
};

// Finds the row that names the kind in any column, and tells whether this system's column is among
// them.
KindPlace placeOf(const QString &id, ObsSystem here)
{
    KindPlace place;
    for (const SourceKindPair &pair : sourceKindPairs()) {
        for (int system = 0; system < 3; ++system) {
            if (id != QLatin1String(pair.ids[system]))
                continue;
            // The search goes on through the row, because systems can share an id:
            // "window_capture" stands under Windows and macOS, so on macOS the first match alone
            // would make a native kind look foreign.
            place.pair = &pair;
            if (system == index(here))
                place.here = true;
        }
        if (place.pair)
            return place;
    }
    return place;
}

// Kinds that exist on one system only and have no counterpart elsewhere.
QLatin1String systemName(ObsSystem system)
{
    switch (system) {
    case ObsSystem::Windows:
        return QLatin1String("Windows");
    case ObsSystem::Linux:
        return QLatin1String("Linux");
    case ObsSystem::MacOS:
        break;
    }
    return QLatin1String("macOS");
}

// Each entry is a kind and its system. The second text must match what systemName() returns,
// because adaptToSystem() compares the two to decide whether the kind is foreign here.
const char *const kWithoutCounterpart[][2] = {
    {"game_capture", "Windows"},
    {"wasapi_process_output_capture", "Windows"},
    {"pipewire-desktop-capture-source", "Linux"},
    {"pipewire-window-capture-source", "Linux"},
    {"pipewire-screen-capture-source", "Linux"},
    {"alsa_input_capture", "Linux"},
    {"jack_output_capture", "Linux"},
    {"screen_capture", "macOS"},
    {"syphon-input", "macOS"},
};

bool isTextRow(const SourceKindPair &pair)
{
    // The role in the table doubles as the mark for renaming settings, so changing that word there
    // would switch the renaming off.
    return QLatin1String(pair.role) == QLatin1String("Text");
}

QString literalOf(const char *value)
{
    // The result includes the quotes, as the length of a Literal does, so one replaces the other
    // exactly.
    return jsonStringLiteral(QString::fromLatin1(value));
}

// A file of OBS Studio's own installation, named from its data folder on:
// "obs-plugins/obs-filters/LUTs/x.cube".
std::optional<QString> installationPart(const QString &path, ObsSystem &from)
{
    // Each pattern captures what follows the data folder, giving one common form for all systems.
    // The Windows pattern ignores case and takes either slash; the others match exactly.
    static const QRegularExpression windows(
        QStringLiteral("^[A-Za-z]:[/\\\\]Program Files(?: \\(x86\\))?[/\\\\]obs-studio[/\\\\]"
                       "data[/\\\\](.+)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression linux(
        QStringLiteral("^(?:/usr|/usr/local|/app)/share/obs/(.+)$"));
    static const QRegularExpression macPlugin(QStringLiteral(
        "^/Applications/OBS\\.app/Contents/PlugIns/([^/]+)\\.plugin/Contents/Resources/(.+)$"));
    static const QRegularExpression macApp(
        QStringLiteral("^/Applications/OBS\\.app/Contents/Resources/(.+)$"));
    if (const auto m = windows.match(path); m.hasMatch()) {
        from = ObsSystem::Windows;
        // Backslashes become slashes, so "C:\Program
        // Files\obs-studio\data\obs-plugins\obs-filters\LUTs\x.cube" ends as
        // "obs-plugins/obs-filters/LUTs/x.cube".
        return m.captured(1).replace(u'\\', u'/');
    }
    if (const auto m = linux.match(path); m.hasMatch()) {
        from = ObsSystem::Linux;
        return m.captured(1);
    }
    if (const auto m = macPlugin.match(path); m.hasMatch()) {
        from = ObsSystem::MacOS;
        // On macOS a plugin's files lie in its own bundle. Putting "obs-plugins/" and the plugin's
        // name in front gives the same form as elsewhere:
        // "obs-filters.plugin/Contents/Resources/LUTs/x.cube" becomes
        // "obs-plugins/obs-filters/LUTs/x.cube".
        return QStringLiteral("obs-plugins/") + m.captured(1) + u'/' + m.captured(2);
    }
    if (const auto m = macApp.match(path); m.hasMatch()) {
        from = ObsSystem::MacOS;
        return m.captured(1);
    }
    return std::nullopt;
}

QStringList installationCandidates(const QString &part, ObsSystem here)
{
    // The reverse of installationPart(): full paths where the file may stand on this system. The
    // order is the preference, since the caller takes the first that exists.
    switch (here) {
    case ObsSystem::Windows:
        return {QStringLiteral("C:/Program Files/obs-studio/data/") + part};
    case ObsSystem::Linux:
        return {QStringLiteral("/usr/share/obs/") + part,
                QStringLiteral("/usr/local/share/obs/") + part};
    case ObsSystem::MacOS: {
        static const QRegularExpression plugin(QStringLiteral("^obs-plugins/([^/]+)/(.+)$"));
        // A part that begins with "obs-plugins/" and a plugin's name goes back into that plugin's
        // bundle; any other part belongs to the application's own resources.
        const auto m = plugin.match(part);
        if (m.hasMatch())
            return {QStringLiteral("/Applications/OBS.app/Contents/PlugIns/") + m.captured(1) +
                    QStringLiteral(".plugin/Contents/Resources/") + m.captured(2)};
        return {QStringLiteral("/Applications/OBS.app/Contents/Resources/") + part};
    }
    }
    return {};
}

} // namespace

const std::vector<SourceKindPair> &sourceKindPairs()
{
    // Each row holds the role, the ids, the versioned ids and the advice for the log, with the ids
    // in the order Windows, Linux, macOS. The two id lists differ in the Text row alone. A new row
    // must fill all three columns.
    static const std::vector<SourceKindPair> pairs = {
        {"Camera",
         {"dshow_input", "v4l2_input", "av_capture_input"},
         {"dshow_input", "v4l2_input", "av_capture_input"},
         "choose the device in OBS Studio"},
        {"Screen",
         {"monitor_capture", "xshm_input", "display_capture"},
         {"monitor_capture", "xshm_input", "display_capture"},
         "choose the screen in OBS Studio"},
        {"Window",
         {"window_capture", "xcomposite_input", "window_capture"},
         {"window_capture", "xcomposite_input", "window_capture"},
         "choose the window in OBS Studio"},
        {"Sound in",
         {"wasapi_input_capture", "pulse_input_capture", "coreaudio_input_capture"},
         {"wasapi_input_capture", "pulse_input_capture", "coreaudio_input_capture"},
         "choose the device in OBS Studio"},
        {"Sound out",
         {"wasapi_output_capture", "pulse_output_capture", "coreaudio_output_capture"},
         {"wasapi_output_capture", "pulse_output_capture", "coreaudio_output_capture"},
         "choose the device in OBS Studio"},
        {"Text",
         {"text_gdiplus", "text_ft2_source", "text_ft2_source"},
         {"text_gdiplus_v2", "text_ft2_source_v2", "text_ft2_source_v2"},
         "check the font in OBS Studio"},
    };
    return pairs;
}

TextSettingNames textSettingNames(ObsSystem system)
{
    // Linux and macOS use the same text kind and so share these names. The order is the text, the
    // switch for reading from a file, and the file's path.
    if (system == ObsSystem::Windows)
        return {"text", "read_from_file", "file"};
    return {"text", "from_file", "text_file"};
}

SystemChange adaptToSystem(const HeldText &text, ObsSystem here,
                           const std::function<bool(const QString &)> &exists)
{
    SystemChange result;
    const TextForm &form = text.form();
    QString changedText = text.text();
    // When the scan fails no kind is changed, but the installation paths below are still handled.
    if (const std::optional<QVector<SourceEntry>> sources = SourceScanner(changedText).scan()) {
        QVector<Edit> edits;
        for (const SourceEntry &source : *sources) {
            if (!source.id)
                continue;
            // A versioned id ("text_gdiplus_v2") belongs to the kind of its id.
            const QString &id = source.id->value;
            // The repaired name is for the messages; the name in the text is not edited.
            const QString shownName = utf8Repair(source.name, form);
            const KindPlace place = placeOf(id, here);
            if (!place.pair) {
                // A listed kind of another system is reported and kept. A kind in neither table,
                // such as one from an unknown plugin, stays without a message.
                for (const auto &only : kWithoutCounterpart) {
                    if (id == QLatin1String(only[0]) && QLatin1String(only[1]) != systemName(here))
                        result.withoutCounterpart
                            << QStringLiteral("%1 (%2): a %3 kind without a counterpart here; "
                                              "left as it is")
                                   .arg(shownName, id, QLatin1String(only[1]));
                }
                continue;
            }
            // Already a kind of this system: no edit and no message.
            if (place.here)
                continue;
            const SourceKindPair &pair = *place.pair;
            const char *newId = pair.ids[index(here)];
            edits.push_back({source.id->start, source.id->length, literalOf(newId)});
            // The versioned id must follow the id, or the two would name different kinds. A source
            // without one does not get one.
            if (source.versionedId)
                edits.push_back({source.versionedId->start, source.versionedId->length,
                                 literalOf(pair.versioned[index(here)])});
            if (isTextRow(pair)) {
                // The text's settings keep their values under this kind's names.
                const TextSettingNames to = textSettingNames(here);
                // A text source that needs changing comes from the other side: on Linux and macOS
                // it must be a Windows one, and on Windows the Linux names stand for macOS too.
                const TextSettingNames from = textSettingNames(
                    here == ObsSystem::Windows ? ObsSystem::Linux : ObsSystem::Windows);
                const std::pair<const char *, const char *> renames[] = {
                    {from.text, to.text}, {from.fromFile, to.fromFile}, {from.file, to.file}};
                // From Windows to Linux "read_from_file" becomes "from_file" and "file" becomes
                // "text_file"; "text" is the same on both sides, and the comparison of old and new
                // spares it a needless edit.
                for (const Literal &name : source.settingNames)
                    for (const auto &[old, now] : renames)
                        if (name.value == QLatin1String(old) && qstrcmp(old, now) != 0)
                            edits.push_back({name.start, name.length, literalOf(now)});
            }
            result.changed << QStringLiteral("%1: %2 -> %3: %4 (%5)")
                                  .arg(QLatin1String(pair.role), id, QLatin1String(newId),
                                       QLatin1String(pair.advice), shownName);
        }
        // Applied from the end to the start, because a replacement of another length shifts what
        // follows it. With edits at 50 and 10, doing 50 first leaves position 10 right. The edits
        // cannot overlap, as each belongs to a literal of its own.
        std::sort(edits.begin(), edits.end(),
                  [](const Edit &a, const Edit &b) { return a.start > b.start; });
        for (const Edit &edit : edits)
            changedText.replace(edit.start, edit.length, edit.literal);
    }

    // OBS Studio's own files: the same file of this system's installation.
    JsonStringRewriter rewriter(changedText, form);
    // An installation path starts with a slash or a drive letter. Adding 32 gives the small
    // letter, so both "C:" and "c:" are searched: 53 prefixes in all.
    QStringList prefixes{QStringLiteral("/")};
    for (char drive = 'A'; drive <= 'Z'; ++drive)
        prefixes << QString(QChar(drive)) + u':' << QString(QChar(drive + 32)) + u':';
    for (const QString &prefix : prefixes) {
        for (const QString &inText : rewriter.valuesStartingWith(prefix)) {
            const QString value = utf8Repair(inText, form);
            const QString moved = installationCounterpart(value, here, exists);
            if (moved.isEmpty())
                continue;
            // The search text is the value as the rewriter gave it, not the repaired one, and the
            // new path is put into the text's form before it goes in.
            rewriter.replace(inText, inTextForm(moved, form));
            result.installationFiles
                << QStringLiteral("OBS Studio's own file: %1 -> %2").arg(value, moved);
        }
    }
    result.JSONfile = HeldText(rewriter.text(), form);
    return result;
}

// Gives this system's path for another system's installation file. Empty when the path is no such
// file, when it already belongs to this system, or when no candidate exists, so a path is not
// exchanged for a missing file. The exists function must be callable, as it is used without a
// test.
QString installationCounterpart(const QString &path, ObsSystem here,
                                const std::function<bool(const QString &)> &exists)
{
    ObsSystem from = here;
    const std::optional<QString> part = installationPart(path, from);
    if (!part || from == here)
        return {};
    for (const QString &candidate : installationCandidates(*part, here))
        if (exists(candidate))
            return candidate;
    return {};
}

QStringList windowsPathsIn(const HeldText &text)
{
    // A drive letter, a colon and a slash of either kind, or two backslashes with a server name
    // and one more backslash. The rest of the path is not looked at.
    static const QRegularExpression windowsPath(
        QStringLiteral("^(?:[A-Za-z]:[/\\\\]|\\\\\\\\[^\\\\]+\\\\)"));
    const JsonStringRewriter rewriter(text.text(), text.form());
    QStringList found;
    QStringList prefixes{QStringLiteral("\\\\")};
    for (char drive = 'A'; drive <= 'Z'; ++drive)
        prefixes << QString(QChar(drive)) + u':' << QString(QChar(drive + 32)) + u':';
    for (const QString &prefix : prefixes)
        for (const QString &inText : rewriter.valuesStartingWith(prefix)) {
            const QString value = utf8Repair(inText, text.form());
            // The prefixes are a coarse first choice: a value "c: notes" is found by "c:" but
            // dropped here, because no slash follows the colon.
            if (windowsPath.match(value).hasMatch())
                found << value;
        }
    // Puts the paths in an order that does not depend on the prefix that found them.
    found.sort();
    return found;
}

} // namespace tessary
