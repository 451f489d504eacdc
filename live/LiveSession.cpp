/*
 * Holds the conversations with OBS Studio as chains of callbacks over one connection. A full read
 * first asks for the status, the input list and the scene list in one batch, then for the details
 * in further batches, and reports when the last is answered. Applying changes sends them in one
 * batch and ends with such a read, while a collection switch ends on whichever comes first: the
 * matching event, the timeout or a failed request. The state of each conversation sits in a shared
 * pointer held by its callbacks, so it lives as long as an answer may still come. Replies are
 * matched to requests by position, so the order in which a batch is built matters.
 */
#include "live/LiveSession.h"

#include <QJsonArray>
#include <QTimer>
#include <memory>

namespace tessary {

namespace {

const QString kInputName = QStringLiteral("inputName");
const QString kSourceName = QStringLiteral("sourceName");

// One snapshot being read: the first failure wins, the callback runs once
// every request has been answered.
struct SnapshotRead
{
    LiveSnapshot snapshot;
    // Batches still unanswered. It must be raised before a batch is sent, and settle() called once
    // for each.
    int outstanding = 0;
    std::function<void(const LiveSnapshot &)> done;

    // Keeps the first error and ignores later ones, which are often just consequences of it.
    void failWith(const ObsReply &reply)
    {
        if (snapshot.ok()) {
            snapshot.error = reply.error;
            snapshot.errorText = reply.errorText;
        }
    }
    void settle()
    {
        if (--outstanding == 0 && done) {
            // A failed read gives up its inputs and scenes, so a half-filled list cannot pass for
            // the whole. The collection names and output states stay as far as they were read.
            if (!snapshot.ok()) {
                snapshot.inputs.clear();
                snapshot.scenes.clear();
            }
            // The callback is moved out before it is called, so it can run only once and what it
            // captured is released afterwards.
            auto finish = std::move(done);
            finish(snapshot);
        }
    }
};

// How many inputs one batch asks about (two requests each): a show's inputs
// mostly in one. Answers that follow each other closely can wait for the
// delayed acknowledgement of the one before (a server that sends with
// Nagle's algorithm holds a short one back, up to 40 ms on Linux); one
// answer for all of them never waits so.
constexpr qsizetype kInputsPerBatch = 500;

// One scene's items, as answered; a scene removed since the list was read
// has none.
void takeScene(SnapshotRead &read, qsizetype i, const ObsReply &items)
{
    if (!items.ok()) {
        // RequestFailed means OBS Studio refused this one request, as for a scene that is gone;
        // the scene stays in the list without items. Other errors fail the whole read.
        if (items.error != ObsError::RequestFailed)
            read.failWith(items);
        return;
    }
    for (const QJsonValue &v : items.data.value(QLatin1String("sceneItems")).toArray())
        read.snapshot.scenes[i].items.append(
            v.toObject().value(QLatin1String("sourceName")).toString());
}

// One input's settings and filter list, as answered.
void takeInput(SnapshotRead &read, qsizetype i, const ObsReply &settings, const ObsReply &filters)
{
    // i is the position in snapshot.inputs, which readSnapshot has already sized. Any failure to
    // get the settings fails the read, whereas the filter list may be refused.
    LiveInput &input = read.snapshot.inputs[i];
    if (settings.ok())
        input.settings = settings.data.value(QLatin1String("inputSettings")).toObject();
    else
        read.failWith(settings);
    if (filters.ok()) {
        for (const QJsonValue &v : filters.data.value(QLatin1String("filters")).toArray()) {
            const QJsonObject o = v.toObject();
            input.filters.append({o.value(QLatin1String("filterName")).toString(),
                                  o.value(QLatin1String("filterKind")).toString(),
                                  o.value(QLatin1String("filterSettings")).toObject()});
        }
    } else if (filters.error != ObsError::RequestFailed) {
        read.failWith(filters); // a source without filters may refuse
    }
}

// The open collection and the outputs: asked first in every batch that
// reads them, answered in its first three replies.
const QVector<ObsBatchRequest> &statusRequests()
{
    static const QVector<ObsBatchRequest> requests{{QStringLiteral("GetSceneCollectionList"), {}},
                                                   {QStringLiteral("GetStreamStatus"), {}},
                                                   {QStringLiteral("GetRecordStatus"), {}}};
    return requests;
}

// Needs at least three replies, in the order of statusRequests(), with failed ones still holding
// their place. A failure is recorded, but the other replies are taken all the same.
void takeStatus(SnapshotRead &read, const QVector<ObsReply> &replies)
{
    for (qsizetype i = 0; i < statusRequests().size(); ++i)
        if (!replies.at(i).ok())
            read.failWith(replies.at(i));
    const QJsonObject &collections = replies.at(0).data;
    read.snapshot.collectionName =
        collections.value(QLatin1String("currentSceneCollectionName")).toString();
    for (const QJsonValue &name : collections.value(QLatin1String("sceneCollections")).toArray())
        read.snapshot.collections << name.toString();
    read.snapshot.streaming = replies.at(1).data.value(QLatin1String("outputActive")).toBool();
    read.snapshot.recording = replies.at(2).data.value(QLatin1String("outputActive")).toBool();
}

// Each input's settings and filters, and each scene's items, asked in
// batches: one message each way for most shows instead of two round trips
// per input, and each batch small enough to be answered well within the
// time limit. The scenes go with the last batch.
void askInputs(ObsConnection &connection, const std::shared_ptr<SnapshotRead> &read)
{
    // With 1200 inputs and 7 scenes the batches cover 500, 500 and 200 inputs and hold 1000, 1000
    // and 407 requests; in the last one, replies 0 to 399 belong to inputs and 400 to 406 to
    // scenes.
    const qsizetype count = read->snapshot.inputs.size();
    const qsizetype scenes = read->snapshot.scenes.size();
    qsizetype first = 0;
    // The body runs once even without inputs, since the scenes still have to be asked for: end and
    // count are then both 0, which makes this the last batch.
    do {
        const qsizetype end = qMin(count, first + kInputsPerBatch);
        const bool last = end == count;
        QVector<ObsBatchRequest> batch;
        batch.reserve(2 * (end - first) + (last ? scenes : 0));
        for (qsizetype i = first; i < end; ++i) {
            const QString &name = read->snapshot.inputs.at(i).name;
            batch.append({QStringLiteral("GetInputSettings"), {{kInputName, name}}});
            batch.append({QStringLiteral("GetSourceFilterList"), {{kSourceName, name}}});
        }
        for (qsizetype i = 0; last && i < scenes; ++i)
            batch.append({QStringLiteral("GetSceneItemList"),
                          {{QStringLiteral("sceneName"), read->snapshot.scenes.at(i).name}}});
        // Neither inputs nor scenes: nothing is sent or counted, and the caller's own settle()
        // finishes the read.
        if (batch.isEmpty())
            return;
        ++read->outstanding;
        const qsizetype pairs = end - first;
        connection.requestBatch(batch, [read, first, pairs](const QVector<ObsReply> &replies) {
            // Input k has its settings at 2k and its filters at 2k + 1, the order they were
            // appended in. The second condition stops at a reply list shorter than the batch.
            for (qsizetype k = 0; k < pairs && 2 * k + 1 < replies.size(); ++k)
                takeInput(*read, first + k, replies.at(2 * k), replies.at(2 * k + 1));
            // Whatever follows the input pairs is scenes, in list order. Only the last batch has
            // any.
            for (qsizetype k = 2 * pairs; k < replies.size(); ++k)
                takeScene(*read, k - 2 * pairs, replies.at(k));
            read->settle();
        });
        first = end;
    } while (first < count);
}

} // namespace

LiveSession::LiveSession(ObsConnection &connection, QObject *parent)
    : QObject(parent), connection_(connection)
{}

void LiveSession::readStatus(std::function<void(const LiveSnapshot &)> done)
{
    auto read = std::make_shared<SnapshotRead>();
    read->done = std::move(done);
    read->outstanding = 1;
    connection_.requestBatch(statusRequests(), [read](const QVector<ObsReply> &replies) {
        takeStatus(*read, replies);
        read->settle();
    });
}

// Reads in two stages under a single count: the 1 set here stands for the first batch, and
// askInputs adds one for each batch it sends.
void LiveSession::readSnapshot(std::function<void(const LiveSnapshot &)> done)
{
    auto read = std::make_shared<SnapshotRead>();
    read->done = std::move(done);
    read->outstanding = 1;
    // The status and the list of inputs in one message; then the inputs.
    QVector<ObsBatchRequest> first = statusRequests();
    first.append({QStringLiteral("GetInputList"), {}});
    first.append({QStringLiteral("GetSceneList"), {}});
    // The callback takes the connection itself and not this, so it doesn't depend on the session
    // object.
    ObsConnection *connection = &connection_;
    connection_.requestBatch(first, [read, connection](const QVector<ObsReply> &replies) {
        takeStatus(*read, replies);
        // The lists follow the status replies: inputs at index 3, scenes at index 4. If either is
        // missing, there is nothing to ask details for and the read ends here.
        const ObsReply &r = replies.at(statusRequests().size());
        if (!r.ok()) {
            read->failWith(r);
            read->settle();
            return;
        }
        const QJsonArray list = r.data.value(QLatin1String("inputs")).toArray();
        // Sized at once, so that later batches can write to their inputs by index, whatever order
        // they are answered in.
        read->snapshot.inputs.resize(list.size());
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonObject entry = list.at(i).toObject();
            LiveInput &input = read->snapshot.inputs[i];
            input.name = entry.value(QLatin1String("inputName")).toString();
            input.kind = entry.value(QLatin1String("inputKind")).toString();
            input.unversionedKind = entry.value(QLatin1String("unversionedInputKind")).toString();
        }
        const ObsReply &sceneList = replies.at(statusRequests().size() + 1);
        if (!sceneList.ok()) {
            read->failWith(sceneList);
            read->settle();
            return;
        }
        for (const QJsonValue &v : sceneList.data.value(QLatin1String("scenes")).toArray())
            read->snapshot.scenes.append(
                {v.toObject().value(QLatin1String("sceneName")).toString(), {}});
        // Must come before settle(): the first batch's count keeps outstanding above zero while
        // the others are added. Settled first, the read would report inputs without settings and
        // scenes without items.
        askInputs(*connection, read);
        read->settle();
    });
}

void LiveSession::apply(const QVector<LiveChange> &changes,
                        std::function<void(const LiveApplyOutcome &)> done)
{
    struct Apply
    {
        LiveApplyOutcome outcome;
    };
    auto state = std::make_shared<Apply>();
    // Last step of each path through apply, also when changes failed, so the caller sees what OBS
    // Studio holds now. It uses this, so the session must still exist when the batch is answered.
    auto readBack = [this, state, done = std::move(done)]() {
        readSnapshot([state, done](const LiveSnapshot &after) {
            state->outcome.after = after;
            done(state->outcome);
        });
    };
    if (changes.isEmpty()) {
        readBack();
        return;
    }
    // One batch: OBS Studio takes them in order, each whatever became of
    // the one before.
    QVector<ObsBatchRequest> batch;
    // Runs parallel to batch: what[i] names the target of request i, so that a failed reply can be
    // put into words.
    QStringList what;
    for (const LiveChange &change : changes) {
        // An empty filter name means the settings belong to the input itself.
        const bool filter = !change.filterName.isEmpty();
        what << (filter ? change.inputName + QStringLiteral(" / ") + change.filterName
                        : change.inputName);
        if (filter)
            batch.append({QStringLiteral("SetSourceFilterSettings"),
                          {{kSourceName, change.inputName},
                           {QStringLiteral("filterName"), change.filterName},
                           {QStringLiteral("filterSettings"), change.settings},
                           {QStringLiteral("overlay"), true}}});
        else
            batch.append({QStringLiteral("SetInputSettings"),
                          {{kInputName, change.inputName},
                           {QStringLiteral("inputSettings"), change.settings},
                           {QStringLiteral("overlay"), true}}});
    }
    connection_.requestBatch(batch, [state, what, readBack](const QVector<ObsReply> &replies) {
        // Each refused change adds one line, such as "Camera / Blur: " and the error text for a
        // filter. Changes that were accepted leave no entry.
        for (qsizetype i = 0; i < replies.size(); ++i)
            if (!replies.at(i).ok())
                state->outcome.failed
                    << what.value(i) + QStringLiteral(": ") + replies.at(i).errorText;
        readBack();
    });
}

void LiveSession::switchCollection(const QString &name, std::chrono::milliseconds wait,
                                   std::function<void(SwitchOutcome, const QString &)> done)
{
    // Shared by three callbacks that compete to end the switch: the event, the timer and the
    // reply. finished lets the first one win.
    struct Switch
    {
        bool finished = false;
        QMetaObject::Connection events;
        QTimer *timer = nullptr;
        std::function<void(SwitchOutcome, const QString &)> done;
    };
    auto state = std::make_shared<Switch>();
    state->done = std::move(done);
    auto finish = [state](SwitchOutcome outcome, const QString &text) {
        if (state->finished)
            return;
        state->finished = true;
        // Both signal connections hold a copy of finish, and through it this state. Disconnecting
        // here and deleting the timer lets go of them, so the state can be freed.
        QObject::disconnect(state->events);
        if (state->timer)
            state->timer->deleteLater();
        state->done(outcome, text);
    };
    // Connected before the request is sent, because the event may arrive ahead of the reply. A
    // change to a collection of another name is ignored.
    state->events =
        connect(&connection_, &ObsConnection::eventReceived, this,
                [finish, name](const QString &type, const QJsonObject &data) {
                    if (type == QLatin1String("CurrentSceneCollectionChanged") &&
                        data.value(QLatin1String("sceneCollectionName")).toString() == name)
                        finish(SwitchOutcome::Switched, {});
                });
    // Created now but started only when the request has succeeded, so a slow reply doesn't use up
    // the wait.
    state->timer = new QTimer(this);
    state->timer->setSingleShot(true);
    connect(state->timer, &QTimer::timeout, this,
            [finish] { finish(SwitchOutcome::NotSwitched, {}); });
    connection_.request(QStringLiteral("SetCurrentSceneCollection"),
                        {{QStringLiteral("sceneCollectionName"), name}},
                        [state, finish, wait](const ObsReply &r) {
                            // If the event came first, the switch is already finished and its
                            // timer may be deleted, so finished is checked before the timer is
                            // touched.
                            if (!r.ok())
                                finish(SwitchOutcome::Failed, r.errorText);
                            else if (!state->finished)
                                state->timer->start(wait);
                        });
}

} // namespace tessary
