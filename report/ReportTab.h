// The "Report" tab's content: a strip with "Copy report to clipboard" over
// the read-only text of the last report.
#pragma once

#include <QStringList>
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
    // Shows the report; an empty list empties the memo.
    void setLines(const QStringList &lines);

public slots:
    // Puts the whole report on the clipboard as plain text.
    void Button9Click();

private:
    QPushButton *m_button9;
    QPlainTextEdit *m_reportMemo;
    QStringList m_lines;
};

} // namespace tessary
