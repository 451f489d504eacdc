/*
 * Runs Xvfb and OBS Studio as two child processes around one temporary folder. The constructor
 * lays out folders and password; start() writes the settings, brings up the display, passes its
 * number to OBS in the environment and polls the websocket port until it accepts. The two timers
 * set there tell stop() how long to hold back the quit signal, and noteRequest() restarts one of
 * them. stop() ends OBS before the display it draws on, and also cleans up after a start() that
 * failed half-way.
 */
#include "ObsHeadless.h"

#include "PrivateNetwork.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace tessary::test {
namespace {

// Measured on a loaded two-core machine: the websocket answers within a
// few seconds; a minute is the limit before the start counts as failed.
constexpr int kStartLimitMs = 60000;
constexpr qint64 kLeastUptimeMs = 3000;
constexpr qint64 kLeastQuietMs = 2000;
constexpr int kQuitLimitMs = 20000;
// Limits the wait for a process to start as well as the wait for it to end after SIGTERM or
// SIGKILL.
constexpr int kEndLimitMs = 5000;

QString makePassword()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString password;
    // bounded(62) gives 0 to 61, which covers the 26 + 26 + 10 letters and digits but not the
    // closing zero byte. With no other signs in it the password needs no quoting in the ini file.
    for (int i = 0; i < 24; ++i)
        password += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(62)]);
    return password;
}

// A child started here is killed when the test program ends, however it
// ends, so no OBS Studio or display outlives a test that was killed.
void dieWithTestProgram(QProcess &process)
{
    // Runs in the child between fork and exec, so it must be set before start(). Linux sends the
    // signal when the thread that started the child ends, not only the whole program: start these
    // processes from a thread that lives as long as they should.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Sends signal to the process by its own id and waits for it to end.
bool signalAndWait(QProcess &process, int signal, int limitMs)
{
    // processId() is 0 once QProcess has seen the end, and kill() with 0 would signal the test
    // program's own process group.
    if (process.state() == QProcess::NotRunning)
        return true;
    ::kill(pid_t(process.processId()), signal);
    // False means the process still runs at the limit; the callers then send a harder signal.
    return process.waitForFinished(limitMs);
}

QString howItEnded(const QProcess &process)
{
    // After a crash QProcess gives the signal as the exit code.
    if (process.exitStatus() == QProcess::CrashExit)
        return QStringLiteral("signal %1").arg(process.exitCode());
    return QStringLiteral("exit %1").arg(process.exitCode());
}

// The file name, without .json, of the collection with that "name".
QString collectionFileBase(const QString &sceneFolder, const QString &name)
{
    const QDir folder(sceneFolder);
    // The file name need not match the "name" inside, so the files are opened one after the other.
    // The first match wins; chopped(5) turns Show.json into Show.
    for (const QString &file : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile json(folder.filePath(file));
        if (json.open(QIODevice::ReadOnly) &&
            QJsonDocument::fromJson(json.readAll()).object().value("name").toString() == name)
            return file.chopped(5);
    }
    return {};
}

QString tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Cuts by bytes, so the first character may come out damaged when the cut falls inside it. A
    // shorter file is returned whole.
    return QString::fromUtf8(bytes.right(6000));
}

} // namespace

ObsHeadless::ObsHeadless(const QString &folder) : folder_(folder), password_(makePassword())
{
    QDir().mkpath(home());
    QDir().mkpath(sceneFolder());
    QFile file(passwordFile());
    if (file.open(QIODevice::WriteOnly)) {
        // Narrowed while the file is still empty, before the password goes in.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(password_.toUtf8());
    }
}

ObsHeadless::~ObsHeadless()
{
    stop();
}

QString ObsHeadless::home() const
{
    return folder_ + QStringLiteral("/home");
}

QString ObsHeadless::configHome() const
{
    return folder_ + QStringLiteral("/config");
}

QString ObsHeadless::sceneFolder() const
{
    return configHome() + QStringLiteral("/obs-studio/basic/scenes");
}

QString ObsHeadless::passwordFile() const
{
    return folder_ + QStringLiteral("/obs-password");
}

void ObsHeadless::writeSettings(const QString &collectionName)
{
    // The obs-studio folder exists already: the constructor made it as a parent of sceneFolder().
    // The collection must be in place too, since its file name is looked up here.
    QFile ini(configHome() + QStringLiteral("/obs-studio/global.ini"));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    // FirstRun keeps the first-run wizard away; obs-websocket 5.1 reads its
    // settings from here.
    const QString text = QStringLiteral("[General]\nFirstRun=true\n\n"
                                        "[Basic]\nSceneCollection=%1\nSceneCollectionFile=%2\n\n"
                                        "[OBSWebSocket]\nFirstLoad=false\nServerEnabled=true\n"
                                        "ServerPort=%3\nAlertsEnabled=false\nAuthRequired=true\n"
                                        "ServerPassword=%4\n")
                             .arg(collectionName, collectionFileBase(sceneFolder(), collectionName))
                             .arg(port())
                             .arg(password_);
    ini.write(text.toUtf8());
}

QString ObsHeadless::startDisplay()
{
    xvfb_ = std::make_unique<QProcess>();
    dieWithTestProgram(*xvfb_);
    // -displayfd: Xvfb takes the first free display and writes its number
    // to standard output.
    xvfb_->setStandardErrorFile(folder_ + QStringLiteral("/xvfb-output.txt"));
    xvfb_->start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1280x720x24",
                                          "-nolisten", "tcp", "-noreset"});
    if (!xvfb_->waitForStarted(kEndLimitMs))
        return QStringLiteral("Xvfb did not start (%1); install xvfb").arg(xvfb_->errorString());
    QElapsedTimer waited;
    waited.start();
    // Waits for a whole line, as the first digit of 12 alone would name another display. The short
    // waits let the loop notice early that Xvfb has ended.
    while (!xvfb_->canReadLine()) {
        if (xvfb_->state() == QProcess::NotRunning || waited.elapsed() > kStartLimitMs)
            return QStringLiteral("Xvfb gave no display number: %1")
                .arg(tail(folder_ + QStringLiteral("/xvfb-output.txt")));
        xvfb_->waitForReadyRead(500);
    }
    // A line "99" becomes ":99", the form DISPLAY needs.
    display_ = u':' + QString::fromLatin1(xvfb_->readLine().trimmed());
    return {};
}

void ObsHeadless::stopDisplay()
{
    if (!xvfb_)
        return;
    if (!signalAndWait(*xvfb_, SIGTERM, kEndLimitMs))
        signalAndWait(*xvfb_, SIGKILL, kEndLimitMs);
    xvfb_.reset();
}

QString ObsHeadless::start(const QString &collectionName)
{
    // obs-websocket listens on every interface: outside a private network
    // namespace OBS Studio is not started at all.
    if (!inPrivateNetwork())
        return QStringLiteral("OBS Studio is only started inside a private network namespace");
    // obs_ stays set after a failed launch or websocket wait, so stop() must come before another
    // start().
    if (obs_)
        return QStringLiteral("OBS Studio was started already");
    // Must come before the launch, because OBS reads these settings as it starts.
    writeSettings(collectionName);
    if (const QString problem = startDisplay(); !problem.isEmpty())
        return problem;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Left in place, these could lead OBS to the desktop or session bus of whoever runs the tests
    // instead of the Xvfb display.
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(QString::fromLatin1(name));
    const QString runtime = folder_ + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG rules want this folder open to its owner alone.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("HOME"), home());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("DISPLAY"), display_);
    // Makes Mesa render in software, so no graphics card is needed.
    environment.insert(QStringLiteral("LIBGL_ALWAYS_SOFTWARE"), QStringLiteral("1"));

    obs_ = std::make_unique<QProcess>();
    dieWithTestProgram(*obs_);
    obs_->setProcessEnvironment(environment);
    obs_->setWorkingDirectory(home());
    obs_->setProcessChannelMode(QProcess::MergedChannels);
    // With a file instead of a pipe OBS cannot block on output that nobody reads, and output()
    // still works after obs_ is gone.
    obs_->setStandardOutputFile(folder_ + QStringLiteral("/obs-output.txt"));
    // Started before anything below can fail: stop() reads both timers whenever OBS runs, even if
    // its websocket never answered.
    sinceStart_.start();
    sinceRequest_.start();
    obs_->start(QStringLiteral("obs"),
                {"--multi", "--disable-updater", "--disable-missing-files-check", "--collection",
                 collectionName});
    if (!obs_->waitForStarted(kEndLimitMs))
        return QStringLiteral("OBS Studio did not start (%1); install obs-studio")
            .arg(obs_->errorString());
    return waitForWebsocket();
}

QString ObsHeadless::waitForWebsocket()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < kStartLimitMs) {
        if (obs_->state() == QProcess::NotRunning)
            return QStringLiteral("OBS Studio ended (%1) before its websocket took connections")
                .arg(howItEnded(*obs_));
        // Each try takes a new socket. A refused connection fails at once, hence the pause below;
        // the 1000 ms only matter when no reply comes.
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), port());
        if (probe.waitForConnected(1000)) {
            probe.disconnectFromHost();
            // The probe counts as a request too, so the 2 s of quiet start again here.
            noteRequest();
            return {};
        }
        QThread::msleep(200);
    }
    return QStringLiteral("OBS Studio's websocket took no connection within %1 s")
        .arg(kStartLimitMs / 1000);
}

bool ObsHeadless::isRunning() const
{
    return obs_ && obs_->state() != QProcess::NotRunning;
}

// Returns an empty text when OBS was never launched or is already stopped; a second call does
// nothing.
QString ObsHeadless::stop()
{
    QString ended;
    if (obs_) {
        if (obs_->state() != QProcess::NotRunning) {
            // The longer remainder decides. Stopped 1 s after the start and 0.5 s after the last
            // request: max(3000 - 1000, 2000 - 500) = 2000 ms. Once both times are over the result
            // is not positive and there is no sleep.
            const qint64 wait = std::max(kLeastUptimeMs - sinceStart_.elapsed(),
                                         kLeastQuietMs - sinceRequest_.elapsed());
            if (wait > 0)
                QThread::msleep(static_cast<unsigned long>(wait));
            // Up to 20 s for SIGINT, then 5 s each for SIGTERM and SIGKILL. The text keeps both
            // facts, as in "did not quit within 20 s, signal 9".
            if (!signalAndWait(*obs_, SIGINT, kQuitLimitMs)) {
                ended = QStringLiteral("did not quit within %1 s, ").arg(kQuitLimitMs / 1000);
                if (!signalAndWait(*obs_, SIGTERM, kEndLimitMs))
                    signalAndWait(*obs_, SIGKILL, kEndLimitMs);
            }
        }
        ended += howItEnded(*obs_);
        obs_.reset();
    }
    // Outside the block above, because the display may be up although OBS was never launched.
    stopDisplay();
    return ended;
}

QString ObsHeadless::output() const
{
    return tail(folder_ + QStringLiteral("/obs-output.txt"));
}

} // namespace tessary::test
