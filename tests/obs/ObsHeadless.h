// The real OBS Studio, started headless for one test: a private home and
// configuration folder inside the test's temporary folder, a virtual X
// display of its own (Xvfb), its websocket server on with a password made
// up for this run. It must run inside the test program's private network
// namespace (PrivateNetwork.h), where port 4455 is this test's alone.
//
// OBS Studio 29 crashes or hangs now and then when it is told to quit right
// after starting or right after a request; stop() therefore waits until it
// has run 3 s and been left alone 2 s, then asks it to quit (SIGINT, after
// which it saves the collection), and ends it harder when it does not.
// Every process started here is ended by its own id, also when a test fails
// half-way (the destructor), and dies with the test program if that is
// killed.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

namespace tessary::test {

class ObsHeadless
{
public:
    // folder: a folder of the test's own; OBS's home is folder/home and its
    // configuration folder folder/config/obs-studio.
    explicit ObsHeadless(const QString &folder);
    ~ObsHeadless();
    ObsHeadless(const ObsHeadless &) = delete;
    ObsHeadless &operator=(const ObsHeadless &) = delete;

    QString home() const;
    QString configHome() const; // XDG_CONFIG_HOME
    QString sceneFolder() const;
    quint16 port() const { return 4455; }
    QString password() const { return password_; }
    // A file readable only by its owner that holds the password, for
    // programs that take it from a file.
    QString passwordFile() const;

    // Writes OBS's settings to open the collection with that "name" (its
    // file must lie in sceneFolder()), starts the display and OBS Studio and
    // waits until the websocket takes connections. Returns what went wrong,
    // or an empty text.
    QString start(const QString &collectionName);
    bool isRunning() const;

    // Tells stop() that OBS was just asked something.
    void noteRequest() { sinceRequest_.restart(); }

    // Stops OBS Studio as described above, then the display. Returns how
    // OBS ended ("exit 0" after a clean quit).
    QString stop();

    // What OBS Studio printed, for the message of a failing test.
    QString output() const;

private:
    QString startDisplay();
    void stopDisplay();
    void writeSettings(const QString &collectionName);
    QString waitForWebsocket();

    QString folder_;
    QString password_;
    QString display_;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> obs_;
    QElapsedTimer sinceStart_;
    QElapsedTimer sinceRequest_;
};

} // namespace tessary::test
