/*
 * Asks OBS over the websocket which files its media and picture inputs hold, and reduces the
 * evidence of loading to one number, opened, which is above 0 once something was loaded. For media
 * it is the duration; for pictures the scenes are searched for the width of their items.
 * waitUntilOpened repeats the whole reading until every number is above 0 and no request was
 * refused, or time runs out. A refusal does not end a reading: its text is added to problem, and
 * values the answer lacks count as empty or 0.
 */
#include "ObsOpenedFiles.h"

#include "ObsSession.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>

namespace tessary::test {
namespace {

// A kind added here or in isPicture also needs a branch in pathsOf, or its paths stay empty.
bool isMedia(const QString &kind)
{
    return kind == QLatin1String("ffmpeg_source") || kind == QLatin1String("vlc_source");
}

bool isPicture(const QString &kind)
{
    return kind == QLatin1String("image_source") || kind == QLatin1String("slideshow");
}

// Each entry is an object with the path under "value". One without it still adds an empty text, so
// the size matches the number of entries.
QStringList listValues(const QJsonArray &list)
{
    QStringList values;
    for (const QJsonValue &element : list)
        values.append(element.toObject().value("value").toString());
    return values;
}

QStringList pathsOf(const QString &kind, const QJsonObject &settings)
{
    if (kind == QLatin1String("image_source"))
        return {settings.value("file").toString()};
    if (kind == QLatin1String("ffmpeg_source"))
        return {settings.value("local_file").toString()};
    if (kind == QLatin1String("vlc_source"))
        return listValues(settings.value("playlist").toArray());
    if (kind == QLatin1String("slideshow"))
        return listValues(settings.value("files").toArray());
    return {};
}

// The widest scene item of each source over every scene.
QMap<QString, double> pictureWidths(ObsSession &session, QString &problem)
{
    // Costs one request for the scenes, one for each scene and one for each item in it, which is
    // why readInputs calls this at most once.
    QMap<QString, double> widths;
    const ObsAnswer scenes = session.request(QStringLiteral("GetSceneList"));
    if (!scenes.ok)
        problem += scenes.problem + u'\n';
    for (const QJsonValue &scene : scenes.data.value("scenes").toArray()) {
        const QString sceneName = scene.toObject().value("sceneName").toString();
        const ObsAnswer items =
            session.request(QStringLiteral("GetSceneItemList"), {{"sceneName", sceneName}});
        if (!items.ok)
            problem += items.problem + u'\n';
        for (const QJsonValue &value : items.data.value("sceneItems").toArray()) {
            const QJsonObject item = value.toObject();
            const ObsAnswer transform = session.request(
                QStringLiteral("GetSceneItemTransform"),
                {{"sceneName", sceneName}, {"sceneItemId", item.value("sceneItemId")}});
            if (!transform.ok)
                problem += transform.problem + u'\n';
            const double width = transform.data.value("sceneItemTransform")
                                     .toObject()
                                     .value("sourceWidth")
                                     .toDouble();
            // A new name starts at 0. A source with widths 0 and 640 in two scenes ends at 640,
            // whichever comes first.
            double &widest = widths[item.value("sourceName").toString()];
            widest = std::max(widest, width);
        }
    }
    return widths;
}

// True for an empty map as well, so a collection without such inputs ends the wait at once;
// callers must check for themselves which inputs came back.
bool allOpened(const QMap<QString, ObsInput> &inputs)
{
    for (const ObsInput &input : inputs) {
        if (!(input.opened > 0))
            return false;
    }
    return true;
}

} // namespace

QMap<QString, ObsInput> readInputs(ObsSession &session, QString &problem)
{
    QMap<QString, ObsInput> inputs;
    const ObsAnswer list = session.request(QStringLiteral("GetInputList"));
    if (!list.ok)
        problem += list.problem + u'\n';
    QMap<QString, double> widths;
    bool widthsRead = false;
    for (const QJsonValue &value : list.data.value("inputs").toArray()) {
        const QString name = value.toObject().value("inputName").toString();
        ObsInput input;
        input.kind = value.toObject().value("inputKind").toString();
        // Inputs of other kinds name no files here and would keep opened at 0, which would hold up
        // waitUntilOpened until its limit.
        if (!isMedia(input.kind) && !isPicture(input.kind))
            continue;
        const ObsAnswer settings =
            session.request(QStringLiteral("GetInputSettings"), {{"inputName", name}});
        if (!settings.ok)
            problem += settings.problem + u'\n';
        input.paths = pathsOf(input.kind, settings.data.value("inputSettings").toObject());
        if (isMedia(input.kind)) {
            const ObsAnswer status =
                session.request(QStringLiteral("GetMediaInputStatus"), {{"inputName", name}});
            if (!status.ok)
                problem += status.problem + u'\n';
            // A duration that is null or absent becomes 0, which means not opened yet.
            input.opened = status.data.value("mediaDuration").toDouble();
        } else {
            // Read at the first picture and kept for the rest of this reading; a collection with
            // media alone never pays for it.
            if (!widthsRead) {
                widths = pictureWidths(session, problem);
                widthsRead = true;
            }
            // A picture that lies in no scene has no entry and gets 0, so it never counts as
            // opened.
            input.opened = widths.value(name);
        }
        inputs.insert(name, input);
    }
    return inputs;
}

QMap<QString, ObsInput> waitUntilOpened(ObsSession &session, int limitMs, QString &problem)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Drops what earlier rounds reported, so a refusal while OBS was still loading does not
        // fail the test. The caller sees the last round's problems alone.
        problem.clear();
        const QMap<QString, ObsInput> inputs = readInputs(session, problem);
        // Checked after a full reading, so even a limit of 0 gives one result. After a timeout the
        // map may hold inputs with opened at 0.
        if ((allOpened(inputs) && problem.isEmpty()) || waited.elapsed() > limitMs)
            return inputs;
        QThread::msleep(250);
    }
}

// An answer without the field gives an empty text, so comparing it with the expected name fails.
QString currentCollection(ObsSession &session)
{
    return session.request(QStringLiteral("GetSceneCollectionList"))
        .data.value("currentSceneCollectionName")
        .toString();
}

} // namespace tessary::test
