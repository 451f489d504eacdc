// Runs the open-and-analyse work off the user-interface thread and hands the
// result back on it. Progress arrives through the future's own throttled
// progress signals.
#pragma once

#include "analysis/CollectionAnalysis.h"

#include <QFutureWatcher>
#include <QObject>
#include <functional>

namespace tessary {

class CollectionOpenJob : public QObject
{
    Q_OBJECT
public:
    // style: how the collection's paths are spelled on disk.
    explicit CollectionOpenJob(PathStyle style, QObject *parent = nullptr);
    ~CollectionOpenJob() override;

    void start(const QString &path);
    // Analyses a text already held for the file at path (after a relink).
    void startWithText(const QString &path, const HeldText &JSONfile);
    bool isRunning() const { return m_watcher.isRunning(); }
    // Blocks until the running job has delivered its result (tests, exit).
    void waitForFinished();

signals:
    void progress(int done, int total);
    void finished(const tessary::OpenedCollection &result);

private:
    // Runs work off the user-interface thread with progress and cancel.
    void run(std::function<OpenedCollection(const AnalysisControl &)> work);

    PathStyle m_style;
    QFutureWatcher<OpenedCollection> m_watcher;
};

} // namespace tessary
