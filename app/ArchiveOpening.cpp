// Opening a packed .zip file: its media are extracted into a folder of their
// own beside it and its collection is unpacked, off the user-interface
// thread; then the unpacked collection is opened as any other.
#include "app/OpenItemTab.h"
#include "app/StatusLineLabel.h"
#include "app/Unit1.h"
#include "core/PathParts.h"
#include "migration/MovedUnpacking.h"

#include <QFutureWatcher>
#include <QTabWidget>
#include <QtConcurrent>

namespace tessary {

void TForm1::openArchive(const QString &path)
{
    leaveStartPage();
    m_mainTabControl->setCurrentWidget(m_openItem);
    m_mainTabControl->show();
    m_errortimer.stop();
    m_analysisLabel->setVisible(true);
    m_analysisLabel->setText(tr("Unpacking %1 ...").arg(path));
    setAnalysing(true);
    const MovedUnpackSetting setting{m_paths.saveFolderFor(path), m_clock.now(), m_paths.style,
                                     obsSystemFor(m_paths.style)};
    auto *watcher = new QFutureWatcher<MovedUnpackOutcome>(this);
    connect(watcher, &QFutureWatcher<MovedUnpackOutcome>::finished, this, [this, watcher] {
        const MovedUnpackOutcome moved = watcher->result();
        watcher->deleteLater();
        setAnalysing(false);
        QString failure = moved.failure;
        if (failure.isEmpty() && !moved.unpacked.ok())
            failure = moved.unpacked.failure;
        else if (failure.isEmpty() && !moved.unpacked.saved)
            failure = moved.unpacked.saveError.isEmpty()
                          ? tr("Nothing to unpack: no path of this collection starts with \"./\"")
                          : tr("The unpacked collection could not be saved: %1")
                                .arg(moved.unpacked.saveError);
        if (!failure.isEmpty()) {
            StatusLine status;
            status.tone = StatusLine::Tone::Red;
            status.text = failure;
            showStatus(status);
            // Nothing new is analysed; whoever waits for the analysis learns so.
            emit analysisApplied();
            return;
        }
        m_statusNote = tr("media extracted into %1").arg(moved.mediaFolder);
        showUnpackNotes(moved);
        openFile(moved.unpacked.newFilePath);
    });
    watcher->setFuture(QtConcurrent::run(
        [path, setting] { return unpackBundleArchive(path, QString(), setting); }));
}

void TForm1::showUnpackNotes(const MovedUnpackOutcome &moved)
{
    const QStringList notes = moved.notes();
    if (notes.isEmpty())
        return;
    if (!m_statusNote.isEmpty())
        m_statusNote += QStringLiteral(" - ");
    m_statusNote += notes.join(QStringLiteral("; "));
}

} // namespace tessary
