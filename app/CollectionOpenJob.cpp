/*
 * Carries one piece of work to a pool thread and brings its result back through the finished
 * signal. start reads the file first, while startWithText takes a text already held; both hand a
 * function to run, which gives it a promise, links progress and cancel to that promise and adds
 * the report. m_watcher follows one future at a time, so a new start ends the reporting of the job
 * before it.
 */
#include "app/CollectionOpenJob.h"

#include <QCoreApplication>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace tessary {

CollectionOpenJob::CollectionOpenJob(PathStyle style, QObject *parent)
    : QObject(parent), m_style(style)
{
    connect(&m_watcher, &QFutureWatcher<OpenedWithReport>::progressValueChanged, this,
            [this](int value) { emit progress(value, m_watcher.progressMaximum()); });
    connect(&m_watcher, &QFutureWatcher<OpenedWithReport>::finished, this, [this] {
        // The watcher also finishes for a cancelled job or one that left no result; there is then
        // no valid result to read, so nothing is emitted.
        if (m_watcher.future().isCanceled() || m_watcher.future().resultCount() == 0)
            return;
        emit finished(m_watcher.result());
    });
}

CollectionOpenJob::~CollectionOpenJob()
{
    // Cancelling only sets a flag, which the work sees when it calls cancelRequested, so the wait
    // can last until then.
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void CollectionOpenJob::run(std::function<OpenedWithReport(const AnalysisControl &)> work)
{
    // style is copied into the function so that the worker does not read this object's members
    // from another thread.
    m_watcher.setFuture(QtConcurrent::run(
        [work = std::move(work), style = m_style](QPromise<OpenedWithReport> &promise) {
            AnalysisControl control;
            control.progress = [&promise](int done, int total) {
                // The total arrives only with the call, so the range is set each time, before the
                // value that has to lie in it.
                promise.setProgressRange(0, total);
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

void CollectionOpenJob::start(const QString &path)
{
    run([path, style = m_style](const AnalysisControl &control) {
        OpenedWithReport result;
        result.opened.path = path;
        LoadOutcome load = loadCollectionFile(path);
        if (!load.ok()) {
            result.readFailure = load.reason;
            return result;
        }
        result.opened.JSONfile = std::move(load.JSONfile);
        result.opened.analysis =
            analyseCollection(result.opened.JSONfile, style, inFolderOf(path, style, control));
        return result;
    });
}

void CollectionOpenJob::startWithText(const QString &path, const HeldText &JSONfile)
{
    run([path, JSONfile, style = m_style](const AnalysisControl &control) {
        OpenedWithReport result;
        result.opened = OpenedCollection{
            path, JSONfile, analyseCollection(JSONfile, style, inFolderOf(path, style, control))};
        return result;
    });
}

void CollectionOpenJob::waitForFinished()
{
    m_watcher.waitForFinished();
    // The watcher reports through queued events; let them arrive.
    QCoreApplication::sendPostedEvents(&m_watcher);
    QCoreApplication::sendPostedEvents(this);
}

} // namespace tessary
