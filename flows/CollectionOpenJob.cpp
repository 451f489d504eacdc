/*
 * Runs one open, archive or relink job on a worker thread and hands its result to the loaded
 * collection on the thread of this object. Each start function first claims the collection with
 * beginAnalysis, sets m_relinking and passes a closure to run; the worker fills an
 * OpenedWithReport, adds the report and stores it in the promise. The watcher's finished signal
 * then calls deliver, which updates the collection before it emits finished. The closures hold
 * copies, so the worker never touches m_loaded.
 */
#include "flows/CollectionOpenJob.h"

#include "flows/UnpackFlow.h"

#include <QCoreApplication>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace tessary {

namespace {

// Reads and analyses the file at path.
OpenedWithReport readAndAnalyse(const QString &path, PathStyle style,
                                const AnalysisControl &control)
{
    OpenedWithReport result;
    result.opened.path = path;
    LoadOutcome load = loadCollectionFile(path);
    if (!load.ok()) {
        result.readFailure = load.reason;
        return result;
    }
    // The text moves into the result first and is analysed there; load.JSONfile is spent after
    // this line.
    result.opened.JSONfile = std::move(load.JSONfile);
    result.opened.analysis =
        analyseCollection(result.opened.JSONfile, style, inFolderOf(path, style, control));
    return result;
}

} // namespace

CollectionOpenJob::CollectionOpenJob(LoadedCollection &loaded, PathStyle style, QObject *parent)
    : QObject(parent), m_loaded(loaded), m_style(style)
{
    connect(&m_watcher, &QFutureWatcher<OpenedWithReport>::progressValueChanged, this,
            [this](int value) { emit progress(value, m_watcher.progressMaximum()); });
    connect(&m_watcher, &QFutureWatcher<OpenedWithReport>::finished, this, [this] {
        // A cancelled future also reports finished, and result() needs at least one stored result.
        if (m_watcher.future().isCanceled() || m_watcher.future().resultCount() == 0)
            return;
        deliver(m_watcher.result());
    });
}

void CollectionOpenJob::deliver(const OpenedWithReport &result)
{
    if (result.readFailure.isEmpty())
        m_loaded.take(result.opened, m_relinking);
    else
        m_loaded.keepAfterUnreadable(result.readFailure);
    emit finished(result);
}

CollectionOpenJob::~CollectionOpenJob()
{
    // Cancelling only raises the flag that cancelRequested hands to the work; the wait lasts until
    // the work returns.
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void CollectionOpenJob::run(std::function<OpenedWithReport(const AnalysisControl &)> work)
{
    m_watcher.setFuture(QtConcurrent::run(
        [work = std::move(work), style = m_style](QPromise<OpenedWithReport> &promise) {
            AnalysisControl control;
            // The range is sent only when it changes: unlike the value, every
            // range sent reaches the window, and the answers come by thousands.
            int range = -1;
            // These callbacks hold references to promise and range, so they are valid only while
            // this call runs.
            control.progress = [&promise, &range](int done, int total) {
                if (total != range) {
                    range = total;
                    promise.setProgressRange(0, total);
                }
                promise.setProgressValue(done);
            };
            control.cancelRequested = [&promise] { return promise.isCanceled(); };
            OpenedWithReport result = work(control);
            // The report of 5000 rows is tens of thousands of lines: built
            // here, not on the user-interface thread.
            if (result.opened.analysis.ok() && !promise.isCanceled())
                result.report = MakeReport(result.opened.analysis.catalogue, result.opened.path,
                                           result.opened.JSONfile.form(), style);
            promise.addResult(std::move(result));
        }));
}

bool CollectionOpenJob::start(const QString &path)
{
    if (!m_loaded.beginAnalysis())
        return false;
    // Set only after beginAnalysis agrees: a refused start must not change the flag that the
    // running job's deliver will read.
    m_relinking = false;
    run([path, style = m_style](const AnalysisControl &control) {
        return readAndAnalyse(path, style, control);
    });
    return true;
}

bool CollectionOpenJob::startArchive(const QString &archiveFile, const MovedUnpackSetting &setting)
{
    if (!m_loaded.beginAnalysis())
        return false;
    m_relinking = false;
    run([archiveFile, setting, style = m_style](const AnalysisControl &control) {
        const MovedUnpackOutcome moved = unpackBundleArchive(archiveFile, QString(), setting);
        const QString failure = unpackFailure(moved);
        OpenedWithReport result;
        if (failure.isEmpty())
            result = readAndAnalyse(moved.unpacked.newFilePath, style, control);
        else
            result.readFailure = failure;
        // Assigned last, because readAndAnalyse replaces the whole result.
        result.unpacked = moved;
        return result;
    });
    return true;
}

bool CollectionOpenJob::startWithText(const HeldText &relinked)
{
    if (!m_loaded.beginAnalysis())
        return false;
    m_relinking = true;
    // The path is copied here, on the calling thread, before the worker starts.
    run([path = m_loaded.path(), relinked, style = m_style](const AnalysisControl &control) {
        OpenedWithReport result;
        result.opened = analyseHeldText(path, relinked, style, control);
        return result;
    });
    return true;
}

void CollectionOpenJob::waitForFinished()
{
    // When this returns the work is over, but its result may still be queued and deliver not yet
    // called.
    m_watcher.waitForFinished();
    // The watcher reports through queued events; let them arrive.
    QCoreApplication::sendPostedEvents(&m_watcher);
    QCoreApplication::sendPostedEvents(this);
}

} // namespace tessary
