// Open: reads and analyses a collection off the user-interface thread and
// makes the result the loaded collection on it; a file that cannot be read
// leaves the loaded collection as it was. Progress arrives through the
// future's own throttled progress signals.
#pragma once

#include "analysis/CollectionAnalysis.h"
#include "analysis/LoadedCollection.h"
#include "migration/MovedUnpacking.h"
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
    // A packed .zip file was opened: what its unpacking did. opened is the
    // unpacked collection.
    std::optional<MovedUnpackOutcome> unpacked;
};

class CollectionOpenJob : public QObject
{
    Q_OBJECT
public:
    // style: how the collection's paths are spelled on disk.
    CollectionOpenJob(LoadedCollection &loaded, PathStyle style, QObject *parent = nullptr);
    ~CollectionOpenJob() override;

    // False (nothing starts) while the loaded collection is busy.
    bool start(const QString &path);
    // Analyses the loaded collection's text with relinked paths, as the
    // loaded file; the collection then holds it as an unsaved relink.
    bool startWithText(const HeldText &relinked);
    // A packed .zip file: its media are extracted into a folder of their own
    // beside it, its collection is unpacked with setting and the unpacked
    // collection is opened, all in the background.
    bool startArchive(const QString &archiveFile, const MovedUnpackSetting &setting);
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
    void deliver(const OpenedWithReport &result);

    LoadedCollection &m_loaded;
    PathStyle m_style;
    bool m_relinking = false;
    QFutureWatcher<OpenedWithReport> m_watcher;
};

} // namespace tessary
