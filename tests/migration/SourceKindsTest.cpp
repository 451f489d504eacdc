// A collection made on another system: each source of that system's kind
// becomes this system's counterpart, and nothing else of the text changes.
#include "migration/SourceKinds.h"

#include "support/QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tessary;

namespace {

// Runs the conversion between systems on texts held in memory and compares the resulting text and
// lists with written-out expectations. The large test fills one template twice, as the text before
// and after, and passes the first through adaptToSystem; the others check log wording, the table
// of kinds, OBS Studio's own files and the finding of Windows paths. Whether a file exists is
// answered by a function handed in, so no installation is needed and the tests share no changing
// state.
HeldText utf8Text(const char *text)
{
    return HeldText(QString::fromUtf8(text), TextForm(TextEncoding::Utf8));
}

// Passed where only kinds are under test: a path into an OBS Studio installation moves only if its
// counterpart is found, so with this answer no path changes.
bool nothingExists(const QString &)
{
    return false;
}

// The text with each "{from}" spot filled: in holds the first of each pair,
// out the second.
struct Filled
{
    std::string in;
    std::string out;
};

// Spot n of the list fills every "{n}" in both copies of the template. A pair with equal halves
// thus marks text that must stay as it is.
Filled fill(std::string text, const std::vector<std::pair<std::string, std::string>> &spots)
{
    Filled result{text, text};
    for (size_t i = 0; i < spots.size(); ++i) {
        // The closing brace belongs to the mark, so "{1}" is not found inside "{10}".
        const std::string mark = "{" + std::to_string(i) + "}";
        for (auto [target, value] :
             {std::pair{&result.in, spots[i].first}, std::pair{&result.out, spots[i].second}}) {
            // The search goes on behind the inserted value, so that value is not searched again,
            // and a mark used twice, such as "{13}", is filled both times.
            for (size_t at = target->find(mark); at != std::string::npos;
                 at = target->find(mark, at + value.size()))
                target->replace(at, mark.size(), value);
        }
    }
    return result;
}

// Odd spacing, a source named like a kind, a scene holding every source, a
// game capture: only the marked spots may change.
const char *const kCollection = R"({
  "name": "Show",
  "sources": [
    {"id": "{0}", "versioned_id":"{1}", "name": "Webcam", "settings": {"video_device_id": "cam0"}},
    { "name": "Screen", "id" : "{2}", "settings": {"monitor": 1}, "versioned_id": "{3}" },
    {"id": "{4}", "name": "Mic", "versioned_id": "{5}", "settings": {"device_id": "default"}},
    {"id": "{6}", "name": "Desktop", "versioned_id": "{7}", "settings": {}},
    {"id": "{8}", "versioned_id": "{9}", "name": "Lower third",
     "settings": {"{10}": true, "{11}": "C:/Titles/name.txt", "{12}": "Fallback", "font": {"face": "Arial", "size": 48}}},
    {"id": "{13}", "name": "Game", "versioned_id": "{13}", "settings": {}},
    {"id": "image_source", "name": "dshow_input", "versioned_id": "image_source", "settings": {"file": "C:/Media/logo.png"}},
    {"id": "scene", "name": "Main", "settings": {"items": [
      {"name": "Webcam", "pos": {"x": 1.5, "y": 2}}, {"name": "Screen"}, {"name": "Mic"},
      {"name": "Lower third"}, {"name": "dshow_input"}]}}
  ]
})";

TEST(SourceKinds, EachOtherSystemsKindBecomesThisSystemsCounterpart)
{
    // Spots 0 to 9 are the id and versioned_id of camera, screen or window, microphone, desktop
    // sound and text source. Spots 10 to 12 are the text source's setting names, and 13 is a kind
    // without a counterpart. The setting names must change together with the kind, or the text
    // source would lose its file: read_from_file becomes from_file, and file becomes text_file.
    const struct
    {
        const char *what;
        ObsSystem from;
        ObsSystem here;
        std::vector<std::pair<std::string, std::string>> spots;
        // Counts sources, not replaced spots. From Windows to Linux twelve spots differ, but they
        // belong to five sources; from macOS to Linux it is four, as both systems use the same
        // text kind.
        int changes;
    } cases[] = {
        {"Windows to Linux",
         ObsSystem::Windows,
         ObsSystem::Linux,
         {{"dshow_input", "v4l2_input"},
          {"dshow_input", "v4l2_input"},
          {"monitor_capture", "xshm_input"},
          {"monitor_capture", "xshm_input"},
          {"wasapi_input_capture", "pulse_input_capture"},
          {"wasapi_input_capture", "pulse_input_capture"},
          {"wasapi_output_capture", "pulse_output_capture"},
          {"wasapi_output_capture", "pulse_output_capture"},
          {"text_gdiplus", "text_ft2_source"},
          {"text_gdiplus_v2", "text_ft2_source_v2"},
          {"read_from_file", "from_file"},
          {"file", "text_file"},
          {"text", "text"},
          {"game_capture", "game_capture"}},
         5},
        {"Linux to Windows",
         ObsSystem::Linux,
         ObsSystem::Windows,
         {{"v4l2_input", "dshow_input"},
          {"v4l2_input", "dshow_input"},
          {"xcomposite_input", "window_capture"},
          {"xcomposite_input", "window_capture"},
          {"pulse_input_capture", "wasapi_input_capture"},
          {"pulse_input_capture", "wasapi_input_capture"},
          {"pulse_output_capture", "wasapi_output_capture"},
          {"pulse_output_capture", "wasapi_output_capture"},
          {"text_ft2_source", "text_gdiplus"},
          {"text_ft2_source_v2", "text_gdiplus_v2"},
          {"from_file", "read_from_file"},
          {"text_file", "file"},
          {"text", "text"},
          {"pipewire-screen-capture-source", "pipewire-screen-capture-source"}},
         5},
        {"macOS to Linux",
         ObsSystem::MacOS,
         ObsSystem::Linux,
         {{"av_capture_input", "v4l2_input"},
          {"av_capture_input", "v4l2_input"},
          {"window_capture", "xcomposite_input"},
          {"window_capture", "xcomposite_input"},
          {"coreaudio_input_capture", "pulse_input_capture"},
          {"coreaudio_input_capture", "pulse_input_capture"},
          {"coreaudio_output_capture", "pulse_output_capture"},
          {"coreaudio_output_capture", "pulse_output_capture"},
          {"text_ft2_source", "text_ft2_source"},
          {"text_ft2_source_v2", "text_ft2_source_v2"},
          {"from_file", "from_file"},
          {"text_file", "text_file"},
          {"text", "text"},
          {"screen_capture", "screen_capture"}},
         4},
        {"Linux stays Linux",
         ObsSystem::Linux,
         ObsSystem::Linux,
         {{"v4l2_input", "v4l2_input"},
          {"v4l2_input", "v4l2_input"},
          {"xshm_input", "xshm_input"},
          {"xshm_input", "xshm_input"},
          {"pulse_input_capture", "pulse_input_capture"},
          {"pulse_input_capture", "pulse_input_capture"},
          {"pulse_output_capture", "pulse_output_capture"},
          {"pulse_output_capture", "pulse_output_capture"},
          {"text_ft2_source", "text_ft2_source"},
          {"text_ft2_source_v2", "text_ft2_source_v2"},
          {"from_file", "from_file"},
          {"text_file", "text_file"},
          {"text", "text"},
          {"pipewire-screen-capture-source", "pipewire-screen-capture-source"}},
         0},
    };
    for (const auto &c : cases) {
        const Filled text = fill(kCollection, c.spots);
        // Only the system to adapt to is passed in. Where the collection comes from has to be told
        // from its kinds; c.from serves the expectation below alone.
        const SystemChange change = adaptToSystem(utf8Text(text.in.c_str()), c.here, nothingExists);
        // The held text joins its lines with CR LF.
        EXPECT_EQ(change.JSONfile.text(), QString::fromStdString(text.out).replace("\n", "\r\n"))
            << c.what;
        EXPECT_EQ(change.changed.size(), c.changes) << c.what;
        // The one entry is the source at spot 13. When both systems are the same, its kind is at
        // home and is not listed.
        EXPECT_EQ(change.withoutCounterpart.size(), c.from == c.here ? 0 : 1) << c.what;
    }
}

TEST(SourceKinds, TheLogNamesKindAdviceAndSource)
{
    // The second source has no versioned_id and must still be reported. The umlaut checks that a
    // source's name reaches the log unharmed.
    const SystemChange change = adaptToSystem(
        utf8Text(
            R"({"sources":[{"id":"dshow_input","versioned_id":"dshow_input","name":"Kamera Bühne"},)"
            R"({"id":"game_capture","name":"Spiel"}]})"),
        ObsSystem::Linux, nothingExists);
    // The parts are the role, the old and new kind, what the user has to do, and the source's name
    // in brackets.
    EXPECT_EQ(change.changed,
              QStringList{QString::fromUtf8("Camera: dshow_input -> v4l2_input: choose the device "
                                            "in OBS Studio (Kamera Bühne)")});
    EXPECT_EQ(change.withoutCounterpart,
              QStringList{QStringLiteral("Spiel (game_capture): a Windows kind without a "
                                         "counterpart here; left as it is")});
}

TEST(SourceKinds, TheTableHoldsEveryKindOnceForEachSystem)
{
    for (int system = 0; system < 3; ++system) {
        // Begun anew for each system, because two systems may share an id: window_capture is a
        // kind on both Windows and macOS. Within one system a repeated id would leave it open
        // which counterpart is meant.
        QSet<QString> seen;
        for (const SourceKindPair &pair : sourceKindPairs()) {
            const QString id = QString::fromLatin1(pair.ids[system]);
            EXPECT_FALSE(seen.contains(id)) << pair.role;
            seen.insert(id);
            // The versioned name is the id itself or the id with an ending, as text_gdiplus_v2 is
            // for text_gdiplus.
            EXPECT_TRUE(QString::fromLatin1(pair.versioned[system]).startsWith(id)) << pair.role;
        }
    }
}

TEST(SourceKinds, OBSStudiosOwnFilesMoveToThisSystemsInstallationWhereTheyExist)
{
    // These are all the files that exist for this test, one for each system. The comparison is
    // exact, so a path asked for with other letter case or separators counts as missing.
    const QSet<QString> files{
        QStringLiteral("/usr/share/obs/obs-plugins/obs-filters/LUTs/original.cube"),
        QStringLiteral("C:/Program Files/obs-studio/data/obs-plugins/frontend-tools/scripts/"
                       "clock-source.lua"),
        QStringLiteral("/Applications/OBS.app/Contents/PlugIns/obs-filters.plugin/Contents/"
                       "Resources/LUTs/original.cube"),
    };
    const auto exists = [&files](const QString &path) { return files.contains(path); };
    // The installation's folder is exchanged and the rest kept: "C:/Program
    // Files/obs-studio/data/" becomes "/usr/share/obs/". Its start is recognised in small letters
    // and with backslashes too. On macOS the plugin's name moves into its own bundle,
    // obs-filters.plugin/Contents/Resources. The last three stay for different reasons: no such
    // file here, not part of an installation, and already this system's path.
    const struct
    {
        const char *path;
        ObsSystem here;
        const char *moved; // empty: stays
    } cases[] = {
        {"C:/Program Files/obs-studio/data/obs-plugins/obs-filters/LUTs/original.cube",
         ObsSystem::Linux, "/usr/share/obs/obs-plugins/obs-filters/LUTs/original.cube"},
        {"c:\\program files\\obs-studio\\data\\obs-plugins\\obs-filters\\LUTs\\original.cube",
         ObsSystem::Linux, "/usr/share/obs/obs-plugins/obs-filters/LUTs/original.cube"},
        {"/usr/share/obs/obs-plugins/frontend-tools/scripts/clock-source.lua", ObsSystem::Windows,
         "C:/Program Files/obs-studio/data/obs-plugins/frontend-tools/scripts/clock-source.lua"},
        {"/usr/share/obs/obs-plugins/obs-filters/LUTs/original.cube", ObsSystem::MacOS,
         "/Applications/OBS.app/Contents/PlugIns/obs-filters.plugin/Contents/Resources/LUTs/"
         "original.cube"},
        {"C:/Program Files/obs-studio/data/obs-plugins/obs-filters/LUTs/gone.cube",
         ObsSystem::Linux, ""},
        {"C:/Users/me/LUTs/original.cube", ObsSystem::Linux, ""},
        {"/usr/share/obs/obs-plugins/obs-filters/LUTs/original.cube", ObsSystem::Linux, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(installationCounterpart(QString::fromUtf8(c.path), c.here, exists).toStdString(),
                  std::string(c.moved))
            << c.path;

    // The same move through the whole conversion. The id "filter" is no kind with a counterpart,
    // so the path is the only change expected.
    const SystemChange change = adaptToSystem(
        utf8Text(
            R"({"sources":[{"id":"filter","settings":{"image_path":)"
            R"("C:/Program Files/obs-studio/data/obs-plugins/obs-filters/LUTs/original.cube"}}]})"),
        ObsSystem::Linux, exists);
    // The text is a single line, so no line ends need to be turned into CR LF before comparing.
    EXPECT_EQ(change.JSONfile.text().toStdString(),
              R"({"sources":[{"id":"filter","settings":{"image_path":)"
              R"("/usr/share/obs/obs-plugins/obs-filters/LUTs/original.cube"}}]})");
    EXPECT_EQ(change.installationFiles.size(), 1);
}

TEST(SourceKinds, WindowsPathsAreFoundWithRealLetters)
{
    const HeldText text = utf8Text(
        R"({"a":"C:/Users/me/B\u00fchne.png","b":"d:\\Clips\\x.mp4","c":"\\\\server\\share\\y.png",)"
        R"("d":"./media/z.png","e":"/home/me/z.png","f":"C:","g":"Cx/y"})");
    // The result is sorted by character code, not by place in the text: "C" comes before the
    // backslash and the backslash before "d", so the network path moves ahead of the clip.
    EXPECT_EQ(windowsPathsIn(text), (QStringList{QString::fromUtf8("C:/Users/me/Bühne.png"),
                                                 QStringLiteral("\\\\server\\share\\y.png"),
                                                 QStringLiteral("d:\\Clips\\x.mp4")}));
}

} // namespace
