#include "report/ReportTab.h"

#include "core/TextBridge.h"
#include "platform/Host.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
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
    memoRow->addWidget(m_reportMemo);
    column->addWidget(memoBox, 1);

    connect(m_button9, &QPushButton::clicked, this, &ReportTab::Button9Click);
}

void ReportTab::setLines(const QStringList &lines)
{
    m_lines = lines;
    m_reportMemo->setPlainText(lines.join(QLatin1Char('\n')));
}

void ReportTab::Button9Click()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_lines.join(kLineBreak));
}

} // namespace tessary
