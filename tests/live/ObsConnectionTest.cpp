// The connection against a stand-in server: the greeting with and without a
// password, and each way a conversation fails.
#include "live/ObsConnection.h"

#include "support/FakeObs.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace tessary;
using namespace tessary::test;
using namespace std::chrono_literals;

namespace {

// Sets only the port and the password; the other fields of ObsEndpoint keep their defaults, so a
// test that depends on one of them, such as serverEnabled, builds its endpoint itself.
ObsEndpoint endpointOf(const FakeObs &obs, const QString &password = {})
{
    ObsEndpoint e;
    e.port = obs.port();
    e.password = password;
    return e;
}

// Connects and waits for ready() or failed(); the error, None when ready.
ObsError connectAndWait(ObsConnection &connection, const ObsEndpoint &endpoint)
{
    // Both spies must be in place before connectTo(), so that a signal sent during that call is
    // counted too.
    QSignalSpy ready(&connection, &ObsConnection::ready);
    QSignalSpy failed(&connection, &ObsConnection::failed);
    connection.connectTo(endpoint);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty() || !failed.isEmpty(); }, 5000));
    // The result is read from the connection and not from the spies, so a connection that became
    // ready and then failed during the wait reports its error.
    return connection.isReady() ? ObsError::None : connection.error();
}

// Sends one request and waits for its reply.
ObsReply ask(ObsConnection &connection, const QString &type, const QJsonObject &data = {})
{
    ObsReply got;
    // An empty ObsReply cannot be told from one that came in, so this flag and not the content of
    // got says that the callback ran.
    bool done = false;
    connection.request(type, data, [&](const ObsReply &r) {
        got = r;
        done = true;
    });
    // The 5000 ms must stay longer than the time limit a test sets on the connection, here 200 ms,
    // or a TimedOut reply would come after this wait has given up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    return got;
}

TEST(ObsConnection, GreetsWithAndWithoutAPasswordAndAnswersRequests)
{
    // The second password is 8 characters but 10 bytes in UTF-8, so the greeting succeeds only if
    // both sides turn it into the same bytes.
    for (const QString &password : {QString(), QStringLiteral("sécret+ü")}) {
        FakeObs obs;
        obs.password = password;
        ObsConnection connection;
        ASSERT_EQ(connectAndWait(connection, endpointOf(obs, password)), ObsError::None);
        EXPECT_EQ(connection.obsWebSocketVersion(), QStringLiteral("5.1.0"));

        const ObsReply reply = ask(connection, QStringLiteral("GetSceneCollectionList"));
        ASSERT_TRUE(reply.ok()) << reply.errorText.toStdString();
        EXPECT_EQ(reply.requestType, QStringLiteral("GetSceneCollectionList"));
        EXPECT_EQ(reply.data.value("currentSceneCollectionName").toString(), "Show");

        // This request reaches the server and is turned down there, so the error is RequestFailed
        // and its text has to name the input that was asked for.
        const ObsReply refused =
            ask(connection, QStringLiteral("GetInputSettings"), {{"inputName", "nobody"}});
        EXPECT_EQ(refused.error, ObsError::RequestFailed);
        EXPECT_TRUE(refused.errorText.contains("nobody"));
        EXPECT_TRUE(connection.isReady()); // a refused request keeps the connection
    }
}

TEST(ObsConnection, RequestsAskedWhileConnectingGoOutOnceIdentifiedAndEventsArrive)
{
    FakeObs obs;
    ObsConnection connection;
    QSignalSpy events(&connection, &ObsConnection::eventReceived);
    connection.connectTo(endpointOf(obs));
    // No events are processed between connectTo() and this call, so the greeting cannot be
    // finished yet and the request has to be held back until it is.
    const ObsReply reply = ask(connection, QStringLiteral("GetRecordStatus"));
    EXPECT_TRUE(reply.ok());
    // The reply above proves that the greeting is over, so the event goes to a client that is
    // already identified.
    obs.sendEvent(QStringLiteral("RecordStateChanged"), {{"outputActive", true}});
    ASSERT_TRUE(events.wait(5000));
    EXPECT_EQ(events.at(0).at(0).toString(), QStringLiteral("RecordStateChanged"));
}

TEST(ObsConnection, EachFailureOfTheGreetingHasItsOwnError)
{
    struct Case
    {
        const char *what;
        // An empty string here makes a server that asks for no password.
        QString serverPassword;
        QString givenPassword;
        int rpcVersion;
        ObsError expected;
    };
    // Each case has a single cause: the first two keep version 1 and vary the password, the last
    // two need no password and vary the version.
    const Case cases[] = {
        {"wrong password", "right", "wrong", 1, ObsError::WrongPassword},
        {"no password given", "right", "", 1, ObsError::PasswordNeeded},
        {"Hello without rpcVersion", "", "", 0, ObsError::OldProtocol},
        {"server closes with 4010", "", "", 2, ObsError::OldProtocol},
    };
    for (const Case &c : cases) {
        FakeObs obs;
        obs.password = c.serverPassword;
        obs.helloRpcVersion = c.rpcVersion;
        ObsConnection connection;
        bool answered = false;
        ObsReply early;
        // Asked before connectTo(), this request waits through a greeting that fails. Its callback
        // must still run, with an error, or the caller would wait forever.
        connection.request(QStringLiteral("GetVersion"), {}, [&](const ObsReply &r) {
            early = r;
            answered = true;
        });
        EXPECT_EQ(connectAndWait(connection, endpointOf(obs, c.givenPassword)), c.expected)
            << c.what;
        EXPECT_FALSE(connection.errorText().isEmpty());
        // The error text must not reveal the password. An empty one is skipped because contains()
        // is true for an empty string, which would fail the check every time.
        if (!c.givenPassword.isEmpty()) {
            EXPECT_FALSE(connection.errorText().contains(c.givenPassword));
        }
        // Waited for separately, since failed() may be signalled before the held request gets its
        // answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 2000)) << c.what;
        EXPECT_FALSE(early.ok());
    }
}

TEST(ObsConnection, NothingListeningIsOBSNotRunningOrItsServerSwitchedOff)
{
    quint16 freePort = 0;
    {
        // The inner block destroys this server before the first connection is tried, so only its
        // port number is left and nothing accepts on it.
        FakeObs closed; // a port that was free a moment ago
        freePort = closed.port();
    }
    // The connection attempt is the same both times. Only serverEnabled decides how it is
    // reported: true gives NotRunning, false gives ServerOff.
    for (const bool enabled : {true, false}) {
        ObsConnection connection;
        ObsEndpoint endpoint;
        endpoint.port = freePort;
        endpoint.serverEnabled = enabled;
        EXPECT_EQ(connectAndWait(connection, endpoint),
                  enabled ? ObsError::NotRunning : ObsError::ServerOff);
        // A request on a failed connection is answered, not lost.
        EXPECT_EQ(ask(connection, QStringLiteral("GetVersion")).error,
                  enabled ? ObsError::NotRunning : ObsError::ServerOff);
    }
}

TEST(ObsConnection, FaultsInTheMiddleOfAConversationFailTheRequestsWithTheirCause)
{
    struct Case
    {
        const char *what;
        FakeObs::Fault fault;
        ObsError expected;
        // Tells whether the connection must still be ready afterwards. A missing answer costs only
        // its own request, while a drop or an unreadable reply ends the whole conversation.
        bool connectionSurvives;
    };
    const Case cases[] = {
        {"dropped mid-request", FakeObs::Fault::Drop, ObsError::Dropped, false},
        {"a reply that is not JSON", FakeObs::Fault::NotJson, ObsError::NotJson, false},
        {"no answer at all", FakeObs::Fault::Silent, ObsError::TimedOut, true},
    };
    for (const Case &c : cases) {
        FakeObs obs;
        obs.faults[QStringLiteral("GetInputList")] = c.fault;
        ObsConnection connection;
        // Keeps the Silent case short, and far enough below the 5000 ms of ask() that the
        // connection's own TimedOut arrives first.
        connection.setTimeLimit(200ms);
        ASSERT_EQ(connectAndWait(connection, endpointOf(obs)), ObsError::None) << c.what;
        // Attached after the greeting, so that it counts only failures caused by the fault.
        QSignalSpy failed(&connection, &ObsConnection::failed);

        // A second request is under way too: it is not left waiting.
        bool secondDone = false;
        ObsReply second;
        // Needs no callback: it only puts the fault ahead of GetStreamStatus. All three requests
        // are asked before any event is processed, so the other two are pending when the fault
        // strikes.
        connection.request(QStringLiteral("GetInputList"));
        connection.request(QStringLiteral("GetStreamStatus"), {}, [&](const ObsReply &r) {
            second = r;
            secondDone = true;
        });
        const ObsReply reply = ask(connection, QStringLiteral("GetInputList"));
        EXPECT_EQ(reply.error, c.expected) << c.what;
        EXPECT_FALSE(reply.errorText.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return secondDone; }, 2000)) << c.what;
        EXPECT_EQ(connection.isReady(), c.connectionSurvives) << c.what;
        // failed() must be signalled exactly when the connection is lost, so a request that merely
        // timed out must not raise it.
        EXPECT_EQ(failed.isEmpty(), c.connectionSurvives) << c.what;
        // Where the connection ends, the second request only has to be answered; with what error
        // is left open.
        if (c.connectionSurvives) {
            EXPECT_TRUE(second.ok()) << c.what; // only the unanswered request ran out
        }
    }
}

// Sends one batch and waits for its replies.
QVector<ObsReply> askBatch(ObsConnection &connection, const QVector<ObsBatchRequest> &requests)
{
    QVector<ObsReply> got;
    bool done = false;
    // One callback delivers the replies of the whole batch, so a single flag is enough however
    // many requests it holds.
    connection.requestBatch(requests, [&](const QVector<ObsReply> &r) {
        got = r;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    return got;
}

TEST(ObsConnection, ABatchAnswersEachRequestInOrderAndARefusalStopsNothing)
{
    FakeObs obs;
    obs.inputs << FakeObs::Input{"Logo", "image_source", {{"file", "/x/logo.png"}}, {}, false};
    ObsConnection connection;
    ASSERT_EQ(connectAndWait(connection, endpointOf(obs)), ObsError::None);
    // The refused request comes first on purpose: the two behind it show that the batch goes on
    // after a refusal. Replies are matched to requests by position.
    const QVector<ObsReply> replies =
        askBatch(connection, {{QStringLiteral("GetInputSettings"), {{"inputName", "nobody"}}},
                              {QStringLiteral("GetInputSettings"), {{"inputName", "Logo"}}},
                              {QStringLiteral("GetStreamStatus"), {}}});
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(replies[0].error, ObsError::RequestFailed);
    EXPECT_TRUE(replies[0].errorText.contains("nobody"));
    ASSERT_TRUE(replies[1].ok());
    EXPECT_EQ(replies[1].requestType, "GetInputSettings");
    EXPECT_EQ(replies[1].data.value("inputSettings").toObject().value("file").toString(),
              "/x/logo.png");
    EXPECT_EQ(replies[2].requestType, "GetStreamStatus");
    EXPECT_TRUE(replies[2].ok());
    // Shows that the three requests travelled as one batch and not as three separate messages.
    EXPECT_EQ(obs.batchesReceived, 1);
    EXPECT_TRUE(connection.isReady());
}

TEST(ObsConnection, ABatchCutOffFailsEachOfItsRequestsWithTheCause)
{
    struct Case
    {
        const char *what;
        FakeObs::Fault fault;
        ObsError expected;
    };
    const Case cases[] = {
        {"dropped mid-batch", FakeObs::Fault::Drop, ObsError::Dropped},
        {"a reply that is not JSON", FakeObs::Fault::NotJson, ObsError::NotJson},
        {"no answer at all", FakeObs::Fault::Silent, ObsError::TimedOut},
    };
    for (const Case &c : cases) {
        FakeObs obs;
        // Only the middle request has the fault, but a batch has a single answer, so its
        // neighbours, which would succeed alone, fail with the same cause.
        obs.faults[QStringLiteral("GetInputList")] = c.fault;
        ObsConnection connection;
        connection.setTimeLimit(200ms);
        ASSERT_EQ(connectAndWait(connection, endpointOf(obs)), ObsError::None) << c.what;
        const QVector<ObsReply> replies =
            askBatch(connection, {{QStringLiteral("GetStreamStatus"), {}},
                                  {QStringLiteral("GetInputList"), {}},
                                  {QStringLiteral("GetRecordStatus"), {}}});
        // Even without a usable answer there is one reply for each request, so a caller may index
        // the replies by position.
        ASSERT_EQ(replies.size(), 3) << c.what;
        for (const ObsReply &r : replies) {
            EXPECT_EQ(r.error, c.expected) << c.what << " " << r.requestType.toStdString();
            EXPECT_FALSE(r.errorText.isEmpty());
        }
        // No usable answer named the requests, so the type must have been taken from the batch as
        // it was asked.
        EXPECT_EQ(replies[2].requestType, "GetRecordStatus");
    }
}

// A message over the size limit closes the connection with its own error,
// before it is held whole and well within the time limit: in the greeting,
// in an answer and in a batch's answer.
TEST(ObsConnection, AMessageOverTheSizeLimitClosesTheConnectionWithItsOwnError)
{
    struct Oversized
    {
        const char *what;
        std::function<void(FakeObs &)> script;
        // Chooses requestBatch() over request() for the same GetRecordStatus.
        bool batch;
    };
    const Oversized cases[] = {
        {"Hello", [](FakeObs &obs) { obs.helloBytes = obs.hugeBytes; }, false},
        {"Answer", [](FakeObs &obs) { obs.faults["GetRecordStatus"] = FakeObs::Fault::Huge; },
         false},
        {"BatchAnswer", [](FakeObs &obs) { obs.faults["GetRecordStatus"] = FakeObs::Fault::Huge; },
         true},
    };
    for (const Oversized &oversized : cases) {
        SCOPED_TRACE(oversized.what);
        FakeObs obs;
        // One MiB (1048576 bytes) over the limit, so that the message is clearly too large while
        // the test stays quick.
        obs.hugeBytes = ObsConnection::kDefaultMessageLimit + (1 << 20);
        oversized.script(obs);
        ObsConnection connection;
        // The error, not the time limit's, shows that the size closed it.
        connection.setTimeLimit(60s);
        ObsReply reply;
        bool done = false;
        // Shared by both ways of asking, so the checks below are the same for a single answer and
        // for a batch.
        const auto keep = [&](const ObsReply &r) {
            reply = r;
            done = true;
        };
        connection.connectTo(endpointOf(obs));
        // Asked without waiting for ready(), which never comes when the Hello itself is too large.
        // For a batch, value(0) yields an empty reply if the list is empty, and the TooLarge check
        // then fails instead of the program crashing.
        if (oversized.batch)
            connection.requestBatch({{QStringLiteral("GetRecordStatus"), {}}},
                                    [&](const QVector<ObsReply> &r) { keep(r.value(0)); });
        else
            connection.request(QStringLiteral("GetRecordStatus"), {}, keep);
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
        EXPECT_EQ(reply.error, ObsError::TooLarge) << reply.errorText.toStdString();
        EXPECT_EQ(reply.errorText,
                  "OBS Studio sent a message larger than 16 MB; the connection was closed.");
        // The connection keeps the same error as the reply, so code that looks only at the
        // connection learns the cause too.
        EXPECT_EQ(connection.error(), ObsError::TooLarge);
        EXPECT_FALSE(connection.isReady());
    }
}

// Just under the limit is still read.
TEST(ObsConnection, AMessageUnderTheSizeLimitIsRead)
{
    FakeObs obs;
    // One MiB below the limit. With the test above this brackets the limit: 15 MB has to be read
    // and 17 MB refused.
    obs.hugeBytes = ObsConnection::kDefaultMessageLimit - (1 << 20);
    obs.faults["GetRecordStatus"] = FakeObs::Fault::Huge;
    ObsConnection connection;
    ASSERT_EQ(connectAndWait(connection, endpointOf(obs)), ObsError::None);
    const ObsReply reply = ask(connection, QStringLiteral("GetRecordStatus"));
    EXPECT_TRUE(reply.ok()) << reply.errorText.toStdString();
}

} // namespace
