// Runs the open-and-analyse work off the user-interface thread and hands the
// result back on it. Progress arrives through the future's own throttled
// progress signals.
#pragma once

#include "analysis/CollectionAnalysis.h"
#include "report/AnalysisReport.h"

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <optional>

namespace tessary {

// An opened collection and, when it could be analysed, its report; both are
// built off the user-interface thread.
struct OpenedWithReport
{
    OpenedCollection opened;
    std::optional<AnalysisReport> report;
    // Why the file could not be read; then nothing of it was loaded, and
    // opened holds no more than its path.
    QString readFailure;
};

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
    void finished(const tessary::OpenedWithReport &result);

private:
    // Runs work off the user-interface thread with progress and cancel, and
    // builds the report there too.
    void run(std::function<OpenedWithReport(const AnalysisControl &)> work);

    PathStyle m_style;
    QFutureWatcher<OpenedWithReport> m_watcher;
};

} // namespace tessary
