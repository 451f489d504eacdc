/*
 * Shows a report in a read-only pane and copies it to the clipboard. setLines keeps the whole list
 * and starts a timer; each timeout runs fillSlice, which appends the next lines and moves
 * m_nextLine forward until it reaches the end of m_lines. The copy button reads m_lines, not the
 * pane, so it gives the full report while the pane is still filling.
 */
#include "report/ReportTab.h"

#include "core/TextBridge.h"
#include "platform/Host.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace tessary {

namespace {
const QString kLineBreak = fromU16(platform::textLineBreak());
} // namespace

ReportTab::ReportTab(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Layout12"));
    strip->setFixedHeight(50);
    strip->setAttribute(Qt::WA_StyledBackground);
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(12, 12, 0, 12);
    m_button9 = new QPushButton(QStringLiteral("Copy report to clipboard"), strip);
    m_button9->setObjectName(QStringLiteral("Button9"));
    m_button9->setFixedSize(160, 26);
    stripRow->addWidget(m_button9);
    stripRow->addStretch(1);
    column->addWidget(strip);

    auto *memoBox = new QWidget(this);
    auto *memoRow = new QVBoxLayout(memoBox);
    memoRow->setContentsMargins(5, 5, 5, 5);
    m_reportMemo = new QPlainTextEdit(memoBox);
    m_reportMemo->setObjectName(QStringLiteral("ReportMemo"));
    m_reportMemo->setReadOnly(true);
    m_reportMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reportMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_reportMemo->setTabChangesFocus(true);
    // A report is rebuilt, never edited: no undo history for its slices.
    m_reportMemo->document()->setUndoRedoEnabled(false);
    memoRow->addWidget(m_reportMemo);
    column->addWidget(memoBox, 1);

    connect(m_button9, &QPushButton::clicked, this, &ReportTab::Button9Click);
    // An interval of 0 fires once pending events are handled, so input and painting get a turn
    // between slices.
    m_fill.setInterval(0);
    connect(&m_fill, &QTimer::timeout, this, &ReportTab::fillSlice);
}

void ReportTab::setLines(const QStringList &lines)
{
    m_lines = lines;
    // Resetting the position and clearing the pane together drops a half-shown earlier report, so
    // its slices cannot mix with the new ones.
    m_nextLine = 0;
    m_reportMemo->clear();
    if (isFilling())
        m_fill.start();
    else
        m_fill.stop();
}

void ReportTab::fillSlice()
{
    if (!isFilling()) {
        m_fill.stop();
        return;
    }
    // A report of 1200 lines goes in as 500, 500 and 200.
    const qsizetype count = qMin<qsizetype>(kSliceLines, m_lines.size() - m_nextLine);
    QString slice = m_lines.mid(m_nextLine, count).join(QLatin1Char('\n'));
    // join() puts breaks only between a slice's own lines, so each later slice brings the one
    // before its first line.
    if (m_nextLine > 0)
        slice.prepend(QLatin1Char('\n'));
    // A cursor of its own appends without moving the reader's view.
    QTextCursor end(m_reportMemo->document());
    end.movePosition(QTextCursor::End);
    end.insertText(slice);
    m_nextLine += count;
    if (!isFilling())
        m_fill.stop();
}

void ReportTab::finishFilling()
{
    // Ends because each pass takes at least one line; the last pass also stops the timer.
    while (isFilling())
        fillSlice();
}

void ReportTab::Button9Click()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_lines.join(kLineBreak));
}

} // namespace tessary
