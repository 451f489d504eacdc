/*
 * Builds the log page and keeps it in step with a migration attempt. After follow(), the
 * controller's signals drive it: a start clears the log and switches the buttons, lines and
 * progress arrive while the attempt runs, a changed result recolours the strip and sets its words,
 * and the end gives the buttons back. In the other direction the page just emits signals for
 * closing and stopping; it takes no decision about the attempt itself.
 */
#include "migration/LogTab.h"

#include "migration/MigrationController.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tessary {

namespace {

QPushButton *stripButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFixedSize(160, 26);
    return button;
}

} // namespace

LogTab::LogTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Logging"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("LogLayout2"));
    strip->setFixedHeight(50);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    m_rectangle5 = new QFrame(strip);
    m_rectangle5->setObjectName(QStringLiteral("Rectangle5"));
    // Without this the frame would not paint its palette's Window colour, and setStripColour()
    // would have no visible effect.
    m_rectangle5->setAutoFillBackground(true);
    stripLayout->addWidget(m_rectangle5);
    auto *buttons = new QHBoxLayout(m_rectangle5);
    // The margins fit the fixed heights: 12 above, a button of 26 and 12 below make the strip's
    // 50.
    buttons->setContentsMargins(12, 12, 0, 12);
    buttons->setSpacing(12);
    m_button4 = stripButton(QStringLiteral("Button4"), tr("&Close"), m_rectangle5);
    m_button5 = stripButton(QStringLiteral("Button5"), tr("Cop&y log to clipboard"), m_rectangle5);
    m_stopButton = stripButton(QStringLiteral("StopButton"), tr("S&top"), m_rectangle5);
    m_stopButton->setToolTip(tr("Ends the migration after the current file; nothing is saved"));
    m_stopButton->setVisible(false);
    buttons->addWidget(m_button4);
    buttons->addWidget(m_button5);
    buttons->addWidget(m_stopButton);
    // The strip's colour said in words too.
    m_stripResult = new QLabel(m_rectangle5);
    m_stripResult->setObjectName(QStringLiteral("StripResult"));
    QFont resultFont = m_stripResult->font();
    resultFont.setBold(true);
    m_stripResult->setFont(resultFont);
    buttons->addWidget(m_stripResult);
    buttons->addStretch();
    layout->addWidget(strip);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("MigrationProgress"));
    // Counted in thousandths, because the bar takes int values and a byte total can exceed them;
    // setProgress() scales to this range.
    m_progress->setRange(0, 1000);
    m_progress->setVisible(false);
    layout->addWidget(m_progress);

    m_logmemo = new QPlainTextEdit(this);
    m_logmemo->setObjectName(QStringLiteral("Logmemo"));
    m_logmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto *memoFrame = new QVBoxLayout;
    memoFrame->setContentsMargins(5, 5, 5, 5);
    memoFrame->addWidget(m_logmemo);
    // The stretch of 1 gives the pane the height that the strip and the bar leave.
    layout->addLayout(memoFrame, 1);

    // Button4Clicked is a signal, so the click is passed on and whoever owns the page decides what
    // closing means.
    connect(m_button4, &QPushButton::clicked, this, &LogTab::Button4Clicked);
    connect(m_button5, &QPushButton::clicked, this, &LogTab::Button5Click);
    // setAttemptRunning(true) enables the button again for the next attempt.
    connect(m_stopButton, &QPushButton::clicked, this, [this] {
        m_stopButton->setEnabled(false); // once is enough; the attempt ends soon
        emit stopClicked();
    });
    // Has to come after the frame and the label exist, since it sets the palettes of both.
    setStripColour(StripColour::Grey);
}

// Call it once for a controller: a second call would connect everything again and append each line
// twice. The lambdas have this page as context, so they are dropped when it is destroyed, and the
// captured controller is used just while it is emitting.
void LogTab::follow(MigrationController &controller)
{
    connect(this, &LogTab::stopClicked, &controller, &MigrationController::stop);
    // Clearing happens on this signal, so lines delivered before it would be lost.
    connect(&controller, &MigrationController::attemptStarted, this, [this] {
        clearLog();
        setAttemptRunning(true);
    });
    connect(&controller, &MigrationController::logLinesAdded, this, &LogTab::appendLines);
    connect(&controller, &MigrationController::progressChanged, this, &LogTab::setProgress);
    // The signal carries no result; it is read from the session, which must hold the new one
    // before the signal is emitted. No result gives a grey strip without words.
    connect(&controller, &MigrationController::shownResultChanged, this, [this, &controller] {
        const std::optional<MigrationResult> shown = controller.session().shownResult();
        setStripColour(stripColourFor(shown));
        m_stripResult->setText(resultText(shown));
    });
    // Only the controls change back; log, colour and words stay for reading after the attempt.
    connect(&controller, &MigrationController::attemptFinished, this,
            [this] { setAttemptRunning(false); });
}

QString LogTab::resultText(std::optional<MigrationResult> shown)
{
    if (!shown)
        return {};
    switch (*shown) {
    case MigrationResult::Saved:
        return tr("Migration completed");
    case MigrationResult::Stopped:
        return tr("Migration stopped - no new collection saved");
    // A refused attempt reads as a failed one. There is no default case, so a compiler can warn
    // when a result is added without words.
    case MigrationResult::Failed:
    case MigrationResult::Refused:
        break;
    }
    return tr("Migration failed - no new collection saved");
}

StripColour LogTab::stripColourFor(std::optional<MigrationResult> shown)
{
    if (!shown)
        return StripColour::Grey;
    // A stop is red like a failure; only resultText() tells them apart.
    return *shown == MigrationResult::Saved ? StripColour::Green : StripColour::Red;
}

QColor LogTab::colourOf(StripColour colour)
{
    // The values are 0xAARRGGBB with full opacity, so 0xFF008000 is green at 128 with no red or
    // blue.
    switch (colour) {
    case StripColour::Green:
        return QColor::fromRgba(0xFF008000);
    case StripColour::Red:
        return QColor::fromRgba(0xFFFF0000);
    case StripColour::Grey:
        break;
    }
    return QColor::fromRgba(0xFF585858);
}

QString LogTab::logText() const
{
    return m_logmemo->toPlainText();
}

void LogTab::appendLines(const QStringList &lines)
{
    // Appending an empty text would still add a blank paragraph.
    if (lines.isEmpty())
        return;
    // One paragraph per line; a batch goes in as one edit.
    m_logmemo->appendPlainText(lines.join(u'\n'));
    // Moving the caret brings the newest line into view even if the user had scrolled up; it also
    // drops a selection made in the meantime.
    m_logmemo->moveCursor(QTextCursor::End);
    m_logmemo->ensureCursorVisible();
}

void LogTab::clearLog()
{
    m_logmemo->clear();
}

void LogTab::setStripColour(StripColour colour)
{
    m_rectangle5Colour = colourOf(colour);
    QPalette palette = m_rectangle5->palette();
    palette.setColor(QPalette::Window, m_rectangle5Colour);
    m_rectangle5->setPalette(palette);
    // Black on red and white on green both read at more than 4.5:1.
    QPalette words = m_stripResult->palette();
    // Grey takes white too, though follow() pairs it with an empty text.
    words.setColor(QPalette::WindowText, colour == StripColour::Red ? Qt::black : Qt::white);
    m_stripResult->setPalette(words);
}

void LogTab::setAttemptRunning(bool running)
{
    m_button4->setEnabled(!running);
    m_stopButton->setVisible(running);
    m_stopButton->setEnabled(running);
    m_progress->setVisible(running);
    // Reset at the start rather than the end, so that the bar does not appear with the last
    // attempt's value and text.
    if (running) {
        m_progress->setValue(0);
        m_progress->setFormat(QString());
    }
}

void LogTab::setProgress(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal)
{
    // Bytes decide when there are any: 3 of 12 MB is 0.25, shown as 250. If the files are all
    // empty the file count stands in, and with neither the bar stays at 0. The cast cuts off, so
    // 0.9999 gives 999 and not a full bar. QProgressBar ignores a value above its maximum, so a
    // count that overshoots leaves the bar where it was.
    const double share = bytesTotal > 0   ? double(bytesDone) / double(bytesTotal)
                         : filesTotal > 0 ? double(filesDone) / double(filesTotal)
                                          : 0.0;
    m_progress->setValue(int(share * 1000.0));
    // MB means a million bytes here: 2500000 shows as 2.5.
    m_progress->setFormat(tr("%1 of %2 files, %3 of %4 MB")
                              .arg(filesDone)
                              .arg(filesTotal)
                              .arg(double(bytesDone) / 1e6, 0, 'f', 1)
                              .arg(double(bytesTotal) / 1e6, 0, 'f', 1));
}

void LogTab::Button5Click()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_logmemo->toPlainText());
}

} // namespace tessary
