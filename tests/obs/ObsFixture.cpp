/*
 * Ties the life of one OBS Studio to one test. SetUp only prepares folders and password, so that a
 * test can first put its collection into sceneFolder(); startObs then launches the program and
 * opens the session on it, and TearDown ends both. session() may be used only once startObs has
 * succeeded. The readers of saved collections go to the files on disk and need no running OBS.
 */
#include "ObsFixture.h"

#include "PrivateNetwork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>

namespace tessary::test {

void ObsStudioTest::SetUp()
{
    if (!inPrivateNetwork()) {
        const QString reason = privateNetworkUnavailableReason();
        if (!reason.isEmpty())
            GTEST_SKIP() << "OBS Studio tests skipped: " << reason.toStdString();
        FAIL() << "the test program did not move into a network namespace of its own";
    }
    ASSERT_TRUE(temp_.isValid());
    obs_.emplace(temp_.path());
}

void ObsStudioTest::TearDown()
{
    // The session was made from *obs_ and talks to the program that stop() ends, so it goes first.
    session_.reset();
    // GoogleTest calls TearDown also after SetUp skipped or failed; obs_ is empty then.
    if (!obs_)
        return;
    const bool wasRunning = obs_->isRunning();
    QElapsedTimer stopping;
    stopping.start();
    const QString ended = obs_->stop();
    if (wasRunning)
        std::printf("OBS Studio stopped in %.1f s: %s\n", double(stopping.elapsed()) / 1000,
                    qPrintable(ended));
    // Read after stop(), so that what OBS prints while quitting is included.
    if (HasFailure())
        std::printf("OBS Studio's output ends:\n%s\n", qPrintable(obs_->output()));
    obs_.reset();
}

void ObsStudioTest::startObs(const QString &collectionName)
{
    QElapsedTimer starting;
    starting.start();
    const QString problem = obs_->start(collectionName);
    ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
    session_.emplace(*obs_);
    const QString refused = session_->connect();
    ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
    std::printf("OBS Studio answered after %.1f s\n", double(starting.elapsed()) / 1000);
    // An open websocket does not prove that OBS loaded the collection asked for.
    ASSERT_EQ(currentCollection(*session_), collectionName);
}

QJsonObject ObsStudioTest::savedCollection(const QString &name) const
{
    const QDir folder(sceneFolder());
    for (const QString &file : folder.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QJsonObject collection =
            QJsonDocument::fromJson(readAll(folder.filePath(file))).object();
        if (collection.value("name").toString() == name)
            return collection;
    }
    return {};
}

// Adds one entry for each .json file, an empty one where no "name" can be read, so the size is
// also the number of files.
QStringList ObsStudioTest::savedCollectionNames() const
{
    QStringList names;
    const QDir folder(sceneFolder());
    for (const QString &file : folder.entryList({QStringLiteral("*.json")}, QDir::Files))
        names.append(QJsonDocument::fromJson(readAll(folder.filePath(file)))
                         .object()
                         .value("name")
                         .toString());
    return names;
}

} // namespace tessary::test
