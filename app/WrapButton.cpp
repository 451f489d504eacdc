/*
 * Lets the style draw the button without its label, then paints the label over it, word-wrapped
 * within what the margins and the right reserve leave.
 */
#include "app/WrapButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace tessary {

WrapButton::WrapButton(const QString &text, QWidget *parent) : QPushButton(text, parent) {}

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Copied before the clearing below, since the label is drawn from this.
    const QString text = option.text;
    option.text.clear(); // the frame only; the text is drawn wrapped below
    painter.drawControl(QStyle::CE_PushButton, option);

    const QRect area = rect().adjusted(6, 2, -6 - m_rightReserve, -2);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(
        area, int(m_alignment | Qt::AlignVCenter) | Qt::TextWordWrap | Qt::TextShowMnemonic, text);
}

} // namespace tessary
