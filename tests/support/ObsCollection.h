// Building scene collections in the shape OBS Studio 29 writes them: one
// line of compact JSON with sorted keys, raw UTF-8 without a mark, no final
// line break; list elements as {"hidden", "selected", "value"}.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace tessary::test {

// A playlist or slide show list.
inline QJsonArray pathList(const QStringList &paths)
{
    QJsonArray list;
    for (const QString &path : paths)
        list.append(QJsonObject{{"hidden", false}, {"selected", false}, {"value", path}});
    return list;
}

inline QJsonObject source(const QString &id, const QString &name, const QJsonObject &settings)
{
    return QJsonObject{{"id", id}, {"name", name}, {"settings", settings}, {"volume", 1.0}};
}

inline QJsonObject scene(const QString &name, const QStringList &items)
{
    QJsonArray list;
    for (const QString &item : items)
        list.append(QJsonObject{{"name", item}, {"visible", true}});
    return source("scene", name, QJsonObject{{"items", list}});
}

inline QJsonObject stinger(const QString &name, const QString &path)
{
    return QJsonObject{{"id", "obs_stinger_transition"},
                       {"name", name},
                       {"settings", QJsonObject{{"path", path}, {"transition_point", 1000}}}};
}

inline QByteArray obsFile(const QJsonArray &sources, const QJsonArray &transitions = {},
                          const QString &name = "Show", const QString &currentScene = "Main")
{
    const QJsonObject root{{"current_scene", currentScene},
                           {"name", name},
                           {"sources", sources},
                           {"transitions", transitions}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// A source as OBS Studio on Windows writes it, with its versioned kind.
inline QJsonObject windowsSource(const QString &id, const QString &versioned, const QString &name,
                                 const QJsonObject &settings)
{
    QJsonObject entry = source(id, name, settings);
    entry.insert(QStringLiteral("versioned_id"), versioned);
    return entry;
}

// A show "Bühne" as OBS Studio on Windows writes it: Windows kinds, and its
// media named by drive-letter paths below C:/Shows/Bühne. A test runs where
// each such path is a relative name ("C:/Shows/..."), so the files are real.
// Its scene "Main" shows a camera, the screen, the microphone, the speakers,
// a text read from "lower third.txt", "logo.png", the film "Clip" playing
// clip, the folder "Slides" and then the more sources; the stinger "Wipe"
// plays wipe.
inline QByteArray windowsShow(const QString &clip, const QString &wipe,
                              const QJsonArray &moreSources = {})
{
    const QString media = QStringLiteral("C:/Shows/B\u00FChne/");
    QJsonArray sources{
        windowsSource("dshow_input", "dshow_input", "Webcam",
                      {{"video_device_id", "HD Webcam:\\\\?\\usb#vid_046d"}}),
        windowsSource("monitor_capture", "monitor_capture", "Desktop", {{"monitor", 0}}),
        windowsSource("wasapi_input_capture", "wasapi_input_capture", "Mic",
                      {{"device_id", "default"}}),
        windowsSource("wasapi_output_capture", "wasapi_output_capture", "Speakers",
                      {{"device_id", "default"}}),
        windowsSource(
            "text_gdiplus", "text_gdiplus_v2", "Lower third",
            {{"read_from_file", true}, {"file", media + "lower third.txt"}, {"text", "Fallback"}}),
        windowsSource("image_source", "image_source", "Logo", {{"file", media + "logo.png"}}),
        windowsSource("ffmpeg_source", "ffmpeg_source", "Clip",
                      {{"local_file", media + clip}, {"is_local_file", true}, {"looping", true}}),
        windowsSource("slideshow", "slideshow", "Slides",
                      {{"files", pathList({media + "Slides"})}}),
    };
    for (const QJsonValue &more : moreSources)
        sources.append(more);
    QStringList items;
    for (const QJsonValue &entry : sources)
        items << entry.toObject().value("name").toString();
    sources.prepend(scene("Main", items));
    return obsFile(sources, {stinger("Wipe", media + wipe)}, QStringLiteral("B\u00FChne"));
}

} // namespace tessary::test
