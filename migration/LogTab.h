// The content of the "Log" tab: the strip LogLayout2 with Rectangle5 behind
// "Close" (Button4) and "Copy log to clipboard" (Button5), a progress bar for
// a running attempt, and the log pane Logmemo.
#pragma once

#include "migration/MigrationCommand.h"

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tessary {

class MigrationController;

// The fill colour of the strip (Rectangle5).
enum class StripColour
{
    Grey,  // start-up and after "Close"
    Green, // the new collection was saved
    Red,   // the attempt failed or was stopped: nothing saved
};

class LogTab : public QWidget
{
    Q_OBJECT
public:
    explicit LogTab(QWidget *parent = nullptr);

    // Shows the attempts of controller: its lines, progress and colour; the
    // log is cleared when an attempt starts, "Close" held back and "Stop"
    // offered while it runs; "Stop" stops it.
    void follow(MigrationController &controller);

    // What the strip says of an attempt's result: nothing yet, saved, or
    // nothing saved.
    static StripColour stripColourFor(std::optional<MigrationResult> shown);
    static QColor colourOf(StripColour colour);
    // What the strip says beside its colour.
    static QString resultText(std::optional<MigrationResult> shown);
    QColor rectangle5Colour() const { return m_rectangle5Colour; }
    QString logText() const;

public slots:
    // LogmeMig's lines: appended at the end, the caret moved after them.
    void appendLines(const QStringList &lines);
    void clearLog();
    void setStripColour(tessary::StripColour colour);
    // While an attempt runs, "Close" is held back and the progress shows.
    void setAttemptRunning(bool running);
    void setProgress(int filesDone, int filesTotal, qint64 bytesDone, qint64 bytesTotal);

    // "Copy log to clipboard": the whole log as plain text; nothing happens
    // when the platform has no clipboard.
    void Button5Click();

signals:
    // "Close" was pressed: the window runs its Button4Click.
    void Button4Clicked();
    // "Stop" was pressed while an attempt runs.
    void stopClicked();

private:
    QFrame *m_rectangle5 = nullptr;
    QLabel *m_stripResult = nullptr;
    QPushButton *m_button4 = nullptr;
    QPushButton *m_button5 = nullptr;
    QPushButton *m_stopButton = nullptr;
    QProgressBar *m_progress = nullptr;
    QPlainTextEdit *m_logmemo = nullptr;
    QColor m_rectangle5Colour;
};

} // namespace tessary
