// What the running OBS Studio itself says about the files of its current
// collection: the paths it holds and whether it opened them. A media
// source has opened its file once it knows the file's duration; a picture
// or slide show once its scene item has a width. (A media source's state is
// no evidence: a missing file plays too, with no duration.)
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace tessary::test {

class ObsSession;

struct ObsInput
{
    QString kind;      // the input's kind: image_source, ffmpeg_source, ...
    QStringList paths; // the file paths its settings hold now
    double opened = 0; // duration in ms or picture width; 0: nothing opened
};

// Every input of the current collection that names files, by name. A
// request OBS refuses goes into problem.
QMap<QString, ObsInput> readInputs(ObsSession &session, QString &problem);

// As readInputs, asked again until every input has opened its files or
// limitMs passed: OBS opens media off its main thread, a moment after the
// collection loaded or the settings changed.
QMap<QString, ObsInput> waitUntilOpened(ObsSession &session, int limitMs, QString &problem);

// The "name" of the collection OBS has open.
QString currentCollection(ObsSession &session);

} // namespace tessary::test
