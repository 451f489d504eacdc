// The base of every test against the real OBS Studio: a temporary folder
// that is OBS's home and configuration (and the home of every tessary-cli
// the test runs, so both see the same scene collection folder), OBS
// started on demand and stopped at the end, also when the test failed.
// Where the machine cannot make a network namespace the test is skipped and
// says why; any other reason OBS cannot run fails it.
#pragma once

#include "ObsHeadless.h"
#include "ObsOpenedFiles.h"
#include "ObsSession.h"
#include "support/TestFiles.h"

#include <QJsonObject>
#include <gtest/gtest.h>
#include <optional>

namespace tessary::test {

class ObsStudioTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts OBS Studio with the collection of that "name" from
    // sceneFolder() and connects to it. Use with ASSERT_NO_FATAL_FAILURE.
    void startObs(const QString &collectionName);

    QString sceneFolder() const { return obs_->sceneFolder(); }
    // The collection in sceneFolder() with that "name"; empty when none.
    QJsonObject savedCollection(const QString &name) const;
    // The names of the collections in sceneFolder().
    QStringList savedCollectionNames() const;

    ObsSession &session() { return *session_; }
    ObsHeadless &obs() { return *obs_; }

    TempFolder temp_;

private:
    std::optional<ObsHeadless> obs_;
    std::optional<ObsSession> session_;
};

} // namespace tessary::test
