/*
 * Carries out the live commands against a running OBS Studio. runLive gets the endpoint from
 * liveTargetFor, connects, reads a status or a snapshot, and then prints it, reports on it or
 * relinks its missing items. The connection and the session answer through callbacks; each
 * callback sets a local flag, and waitUntil runs the event loop until that flag is set, which
 * makes every step finish before the next begins. The relink takes its choices from the same
 * search as the file command.
 */
#include "cli/LiveCommands.h"

#include "cli/TerminalText.h"
#include "live/LiveSession.h"
#include "live/ObsServerSettings.h"
#include "platform/TreeWalk.h"
#include "report/AnalysisReport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

namespace tessary::cli {

namespace {

// A command-line program has nothing else to do while it waits: it runs
// the event loop until the answer is there.
template <typename Ready> void waitUntil(Ready ready)
{
    // The condition is tested before the first wait, so an answer that arrived during the request
    // itself does not leave the loop sleeping. There is no time limit here; the wait ends only
    // when a callback sets its flag.
    QEventLoop loop;
    while (!ready())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
}

CommandResult noConnection(const QString &why)
{
    return {NoConnection, {}, QStringLiteral("tessary-cli: ") + why + u'\n', {}};
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// The report names what it read: the running OBS Studio's collection.
QString reportSubject(const LiveSnapshot &snapshot)
{
    return QStringLiteral("OBS Studio (running): ") + snapshot.collectionName;
}

} // namespace

// Works out where to connect and with which password. A typed host or port replaces OBS Studio's
// own endpoint, and a password file overrides whatever password was picked before it. When problem
// is set, the endpoint must not be used.
LiveTarget liveTargetFor(const CommandLine &commandLine)
{
    LiveTarget target;
    // The list has to hold at least one endpoint, because its first entry is read without a test.
    const QVector<ObsEndpoint> own = userObsEndpoints(findCollectionFolders());
    const bool typed = !commandLine.host.isEmpty() || commandLine.port != 0;
    target.endpoint = typed ? ObsEndpoint() : own.constFirst();
    if (typed) {
        if (!commandLine.host.isEmpty())
            target.endpoint.host = commandLine.host;
        // A typed host without a port borrows the own port: host "studio" with own port 4455 gives
        // studio and 4455, with no password. A typed port alone keeps the default host of
        // ObsEndpoint.
        target.endpoint.port = commandLine.port != 0 ? commandLine.port : own.constFirst().port;
        // Another server's password is never taken from OBS Studio's own
        // settings; on this computer's own port it is.
        if (commandLine.host.isEmpty())
            target.endpoint.password = own.constFirst().password;
    }
    if (!commandLine.passwordFile.isEmpty()) {
        QFile file(commandLine.passwordFile);
        if (!file.open(QIODevice::ReadOnly)) {
            target.problem = QStringLiteral("the password file %1 cannot be read")
                                 .arg(QDir::toNativeSeparators(commandLine.passwordFile));
            return target;
        }
        // Only the first line counts, and at most 65536 bytes of it.
        QByteArray line = file.readLine(64 * 1024);
        // Strips line ends of either kind, so "abc\r\n" becomes "abc". Spaces are kept, as they
        // may belong to the password.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        target.endpoint.password = QString::fromUtf8(line);
    }
    return target;
}

// Runs one live command from connecting to the final count. The waits are nested event loops on
// the calling thread, so the locals that the callbacks write to stay alive meanwhile. Failing to
// connect or to read ends with NoConnection.
CommandResult runLive(const CommandLine &commandLine, const OutputSink &out,
                      std::chrono::milliseconds timeLimit)
{
    const LiveTarget target = liveTargetFor(commandLine);
    if (!target.problem.isEmpty())
        return noConnection(target.problem);

    ObsConnection connection;
    connection.setTimeLimit(timeLimit);
    bool settled = false;
    // Both signals are connected before connectTo, so that neither outcome can be missed. The flag
    // says only that the attempt is over; isReady tells which way it went.
    QObject::connect(&connection, &ObsConnection::ready, [&] { settled = true; });
    QObject::connect(&connection, &ObsConnection::failed, [&] { settled = true; });
    connection.connectTo(target.endpoint);
    waitUntil([&] { return settled; });
    if (!connection.isReady()) {
        // For the status command this is the answer asked for, so it goes to standard output; the
        // other commands print it as an error.
        if (commandLine.action == CommandLine::Action::LiveStatus)
            return {NoConnection, connection.errorText() + u'\n', {}, {}};
        return noConnection(connection.errorText());
    }

    LiveSession session(connection);
    LiveSnapshot snapshot;
    bool read = false;
    // Copies the snapshot, so it can be used after the callback has returned.
    auto keep = [&](const LiveSnapshot &s) {
        snapshot = s;
        read = true;
    };
    if (commandLine.action == CommandLine::Action::LiveStatus)
        session.readStatus(keep);
    else
        session.readSnapshot(keep);
    waitUntil([&] { return read; });
    if (!snapshot.ok())
        return noConnection(snapshot.errorText);

    CommandResult result;
    if (commandLine.action == CommandLine::Action::LiveStatus) {
        result.exitStatus = AllItemsPresent;
        result.standardOutput = QStringLiteral("OBS Studio is running.\n"
                                               "Open collection: %1\n"
                                               "Streaming: %2\n"
                                               "Recording: %3\n")
                                    .arg(visibleControls(snapshot.collectionName),
                                         yesNo(snapshot.streaming), yesNo(snapshot.recording));
        return result;
    }

    const AnalysisOutcome analysis = analyseSnapshot(snapshot);
    const Catalogue &catalogue = analysis.catalogue;
    if (commandLine.action == CommandLine::Action::LiveCheck) {
        // There is no file whose encoding could be named, so the report is given UTF-8 as its text
        // form.
        const AnalysisReport report = MakeReport(catalogue, reportSubject(snapshot),
                                                 TextForm(TextEncoding::Utf8), hostPathStyle());
        result.standardOutput = visibleLines(report.lines);
        result.exitStatus = catalogue.ErrorCount() == 0 ? AllItemsPresent : ItemsMissing;
        return result;
    }

    // live relink
    if (catalogue.ErrorCount() == 0) {
        out(QStringLiteral("Nothing is missing; nothing changed in OBS Studio\n"));
        result.exitStatus = AllItemsPresent;
        return result;
    }
    // Tested before the search, so a refusal comes at once and no folder is walked. The status is
    // 1, since items are known to be missing.
    if (snapshot.live() && !commandLine.yesWhileLive) {
        result.standardError = QStringLiteral("tessary-cli: OBS Studio is %1; nothing changed "
                                              "(--yes-while-live changes it anyway)\n")
                                   .arg(snapshot.streaming ? QStringLiteral("streaming")
                                                           : QStringLiteral("recording"));
        result.exitStatus = ItemsMissing;
        return result;
    }
    const RelinkChoices choices = searchForMissing(catalogue, commandLine, out, result);
    if (choices.isEmpty()) {
        out(QStringLiteral("Nothing found; nothing changed in OBS Studio\n"));
        result.exitStatus = ItemsMissing;
        return result;
    }

    const QVector<LiveChange> changes = liveChangesFor(snapshot, catalogue, choices);
    LiveApplyOutcome applied;
    bool done = false;
    // The outcome brings both the failed changes and a snapshot read afterwards, which the final
    // count relies on.
    session.apply(changes, [&](const LiveApplyOutcome &o) {
        applied = o;
        done = true;
    });
    waitUntil([&] { return done; });
    for (const QString &failure : applied.failed)
        out(QStringLiteral("not changed: ") + visibleControls(failure) + u'\n');
    // Without the later snapshot nothing can be said about what is still missing, so the command
    // ends as a lost connection, after the failed changes were listed.
    if (!applied.after.ok())
        return noConnection(applied.after.errorText);
    const int stillMissing = analyseSnapshot(applied.after).catalogue.ErrorCount();
    // With 5 changes of which 4 failed, this says "1 changed source"; with 1 failed, "4 changed
    // sources". The missing count comes from the new snapshot, not from a subtraction.
    out(QStringLiteral("OBS Studio now holds %1 changed %2; %3 still missing\n")
            .arg(changes.size() - applied.failed.size())
            .arg(changes.size() - applied.failed.size() == 1 ? QStringLiteral("source")
                                                             : QStringLiteral("sources"))
            .arg(stillMissing));
    result.exitStatus = stillMissing == 0 ? AllItemsPresent : ItemsMissing;
    return result;
}

} // namespace tessary::cli
