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
    int outstanding = 0;
    std::function<void(const LiveSnapshot &)> done;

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
            if (!snapshot.ok())
                snapshot.inputs.clear();
            auto finish = std::move(done);
            finish(snapshot);
        }
    }
};

void askStatus(ObsConnection &connection, const std::shared_ptr<SnapshotRead> &read)
{
    read->outstanding += 3;
    connection.request(QStringLiteral("GetSceneCollectionList"), {}, [read](const ObsReply &r) {
        if (!r.ok())
            read->failWith(r);
        read->snapshot.collectionName =
            r.data.value(QLatin1String("currentSceneCollectionName")).toString();
        for (const QJsonValue &name : r.data.value(QLatin1String("sceneCollections")).toArray())
            read->snapshot.collections << name.toString();
        read->settle();
    });
    connection.request(QStringLiteral("GetStreamStatus"), {}, [read](const ObsReply &r) {
        if (!r.ok())
            read->failWith(r);
        read->snapshot.streaming = r.data.value(QLatin1String("outputActive")).toBool();
        read->settle();
    });
    connection.request(QStringLiteral("GetRecordStatus"), {}, [read](const ObsReply &r) {
        if (!r.ok())
            read->failWith(r);
        read->snapshot.recording = r.data.value(QLatin1String("outputActive")).toBool();
        read->settle();
    });
}

} // namespace

LiveSession::LiveSession(ObsConnection &connection, QObject *parent)
    : QObject(parent), connection_(connection)
{}

void LiveSession::readStatus(std::function<void(const LiveSnapshot &)> done)
{
    auto read = std::make_shared<SnapshotRead>();
    read->done = std::move(done);
    askStatus(connection_, read);
}

void LiveSession::readSnapshot(std::function<void(const LiveSnapshot &)> done)
{
    auto read = std::make_shared<SnapshotRead>();
    read->done = std::move(done);
    askStatus(connection_, read);
    ++read->outstanding;
    ObsConnection *connection = &connection_;
    connection_.request(QStringLiteral("GetInputList"), {}, [read, connection](const ObsReply &r) {
        if (!r.ok()) {
            read->failWith(r);
            read->settle();
            return;
        }
        const QJsonArray list = r.data.value(QLatin1String("inputs")).toArray();
        read->snapshot.inputs.resize(list.size());
        // All asked at once: the answers come back in one stream, not one
        // round trip each.
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonObject entry = list.at(i).toObject();
            LiveInput &input = read->snapshot.inputs[i];
            input.name = entry.value(QLatin1String("inputName")).toString();
            input.kind = entry.value(QLatin1String("inputKind")).toString();
            input.unversionedKind = entry.value(QLatin1String("unversionedInputKind")).toString();
            read->outstanding += 2;
            connection->request(QStringLiteral("GetInputSettings"), {{kInputName, input.name}},
                                [read, i](const ObsReply &s) {
                                    if (s.ok())
                                        read->snapshot.inputs[i].settings =
                                            s.data.value(QLatin1String("inputSettings")).toObject();
                                    else
                                        read->failWith(s);
                                    read->settle();
                                });
            connection->request(
                QStringLiteral("GetSourceFilterList"), {{kSourceName, input.name}},
                [read, i](const ObsReply &f) {
                    if (f.ok()) {
                        for (const QJsonValue &v :
                             f.data.value(QLatin1String("filters")).toArray()) {
                            const QJsonObject o = v.toObject();
                            read->snapshot.inputs[i].filters.append(
                                {o.value(QLatin1String("filterName")).toString(),
                                 o.value(QLatin1String("filterKind")).toString(),
                                 o.value(QLatin1String("filterSettings")).toObject()});
                        }
                    } else if (f.error != ObsError::RequestFailed) {
                        read->failWith(f); // a source without filters may refuse
                    }
                    read->settle();
                });
        }
        read->settle();
    });
}

void LiveSession::apply(const QVector<LiveChange> &changes,
                        std::function<void(const LiveApplyOutcome &)> done)
{
    struct Apply
    {
        LiveApplyOutcome outcome;
        int outstanding = 0;
    };
    auto state = std::make_shared<Apply>();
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
    state->outstanding = changes.size();
    for (const LiveChange &change : changes) {
        const bool filter = !change.filterName.isEmpty();
        const QString what = filter ? change.inputName + QStringLiteral(" / ") + change.filterName
                                    : change.inputName;
        const QJsonObject data =
            filter ? QJsonObject{{kSourceName, change.inputName},
                                 {QStringLiteral("filterName"), change.filterName},
                                 {QStringLiteral("filterSettings"), change.settings},
                                 {QStringLiteral("overlay"), true}}
                   : QJsonObject{{kInputName, change.inputName},
                                 {QStringLiteral("inputSettings"), change.settings},
                                 {QStringLiteral("overlay"), true}};
        connection_.request(
            filter ? QStringLiteral("SetSourceFilterSettings") : QStringLiteral("SetInputSettings"),
            data, [state, what, readBack](const ObsReply &r) {
                if (!r.ok())
                    state->outcome.failed << what + QStringLiteral(": ") + r.errorText;
                if (--state->outstanding == 0)
                    readBack();
            });
    }
}

void LiveSession::switchCollection(const QString &name, std::chrono::milliseconds wait,
                                   std::function<void(SwitchOutcome, const QString &)> done)
{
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
        QObject::disconnect(state->events);
        if (state->timer)
            state->timer->deleteLater();
        state->done(outcome, text);
    };
    state->events =
        connect(&connection_, &ObsConnection::eventReceived, this,
                [finish, name](const QString &type, const QJsonObject &data) {
                    if (type == QLatin1String("CurrentSceneCollectionChanged") &&
                        data.value(QLatin1String("sceneCollectionName")).toString() == name)
                        finish(SwitchOutcome::Switched, {});
                });
    state->timer = new QTimer(this);
    state->timer->setSingleShot(true);
    connect(state->timer, &QTimer::timeout, this,
            [finish] { finish(SwitchOutcome::NotSwitched, {}); });
    connection_.request(QStringLiteral("SetCurrentSceneCollection"),
                        {{QStringLiteral("sceneCollectionName"), name}},
                        [state, finish, wait](const ObsReply &r) {
                            if (!r.ok())
                                finish(SwitchOutcome::Failed, r.errorText);
                            else if (!state->finished)
                                state->timer->start(wait);
                        });
}

} // namespace tessary
