/*
 * Draws one line of text cut to the width at hand, while the label keeps the whole text. Painting
 * and the tool tip both go through shownText(), so they agree on whether the text is cut at the
 * present width.
 */
#include "app/StatusLineLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tessary {

StatusLineLabel::StatusLineLabel(QWidget *parent) : QLabel(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Otherwise QLabel may take a message that looks like markup for rich text.
    setTextFormat(Qt::PlainText);
}

QString StatusLineLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize StatusLineLabel::sizeHint() const
{
    // The whole text where there is room; a layout may give less.
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right(),
            minimumSizeHint().height()};
}

QSize StatusLineLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    return {0, fontMetrics().height() + margins.top() + margins.bottom()};
}

bool StatusLineLabel::event(QEvent *event)
{
    // The tip is worked out when asked for, since a resize can change whether the text is cut.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipText();
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

QString StatusLineLabel::toolTipText() const
{
    QStringList parts;
    // A cut text with details gives both, text first; an uncut one without details gives an empty
    // string, which hides the tip.
    if (shownText() != text())
        parts << text();
    if (!m_details.isEmpty())
        parts << m_details;
    return parts.join(u'\n');
}

void StatusLineLabel::paintEvent(QPaintEvent *)
{
    // QLabel's own painting is not called, as it would draw the uncut text.
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine,
                     shownText());
}

void StatusLineLabel::setTone(Tone tone)
{
    setProperty("tone", tone == Tone::Red ? QStringLiteral("red") : QStringLiteral("white"));
    // The style sheet reads the property on polish.
    style()->unpolish(this);
    style()->polish(this);
}

} // namespace tessary
