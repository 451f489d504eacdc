// The "Report" tab's content: a strip with "Copy report to clipboard" over
// the read-only text of the last report. A long report goes into the pane a
// slice per turn of the event loop, so the window never waits for all of it.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace tessary {

class ReportTab : public QWidget
{
    Q_OBJECT
public:
    explicit ReportTab(QWidget *parent = nullptr);

    QPlainTextEdit *ReportMemo() const { return m_reportMemo; }
    // The report's lines as shown.
    const QStringList &lines() const { return m_lines; }
    // Shows the report; an empty list empties the memo. The pane fills in
    // slices from the next turn of the event loop on; lines() and the
    // clipboard have the whole report at once.
    void setLines(const QStringList &lines);
    // True while slices of the report are still to be put into the pane.
    bool isFilling() const { return m_nextLine < m_lines.size(); }
    // Puts the rest of the report into the pane now.
    void finishFilling();

    // Lines put into the pane in one slice.
    static constexpr int kSliceLines = 500;

public slots:
    // Puts the whole report on the clipboard as plain text.
    void Button9Click();

private:
    void fillSlice();

    QPushButton *m_button9;
    QPlainTextEdit *m_reportMemo;
    QStringList m_lines;
    qsizetype m_nextLine = 0;
    QTimer m_fill;
};

} // namespace tessary
