// A small show whose every file OBS Studio can open headless: a picture, a
// sound and a slide show folder of two pictures, in one scene.
#pragma once

#include "ObsMedia.h"
#include "support/ObsCollection.h"

#include <QMap>

namespace tessary::test {

struct ObsShow
{
    // The inputs that name files, and the file or folder each names inside
    // the show's media folder.
    static QMap<QString, QString> items()
    {
        return {{"Logo", "logo.png"}, {"Jingle", "jingle.wav"}, {"Slides", "slides"}};
    }

    // Writes the media into folder; false when any could not be written.
    static bool writeMedia(const QString &folder)
    {
        return !writePng(folder + "/logo.png", 64, 48, Qt::darkCyan).isEmpty() &&
               !writeWav(folder + "/jingle.wav", 500).isEmpty() &&
               !writePng(folder + "/slides/one.png", 40, 30, Qt::darkRed).isEmpty() &&
               !writePng(folder + "/slides/two.png", 40, 30, Qt::darkGreen).isEmpty();
    }

    // The collection "name" naming the media in folder, whether they are
    // there or not.
    static QByteArray collection(const QString &name, const QString &folder)
    {
        const QJsonArray sources{
            scene("Main", {"Logo", "Jingle", "Slides"}),
            source("image_source", "Logo", {{"file", folder + "/logo.png"}}),
            // Looping: a media source that has played to its end closes its
            // file and shows no duration any more.
            source("ffmpeg_source", "Jingle",
                   {{"local_file", folder + "/jingle.wav"},
                    {"is_local_file", true},
                    {"looping", true}}),
            source("slideshow", "Slides", {{"files", pathList({folder + "/slides"})}}),
        };
        return obsFile(sources, {}, name);
    }
};

} // namespace tessary::test
