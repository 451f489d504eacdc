#include "app/DrawnSplitter.h"

#include <QEvent>
#include <QPainter>

namespace tessary {

namespace {
constexpr int kBarThickness = 5;
}

DividerBar::DividerBar(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DividerBar::setColour(QColor colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

void DividerBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    painter.setPen(QPen(QColor::fromRgba(kOutlineColour), 1, Qt::DashLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

DividerHandle::DividerHandle(Qt::Orientation orientation, QSplitter *parent, int endMargin)
    : QSplitterHandle(orientation, parent), m_bar(new DividerBar(this)), m_endMargin(endMargin)
{
    setAttribute(Qt::WA_Hover);
}

void DividerHandle::enterEvent(QEnterEvent *event)
{
    m_bar->setColour(QColor::fromRgba(DividerBar::kHoverColour));
    QSplitterHandle::enterEvent(event);
}

void DividerHandle::leaveEvent(QEvent *event)
{
    m_bar->setColour(QColor::fromRgba(DividerBar::kRestColour));
    QSplitterHandle::leaveEvent(event);
}

void DividerHandle::resizeEvent(QResizeEvent *event)
{
    // The bar lies in the middle across the divider and keeps m_endMargin
    // from both ends along it.
    const QRect area = rect();
    if (orientation() == Qt::Horizontal) {
        const int x = (area.width() - kBarThickness) / 2;
        m_bar->setGeometry(x, m_endMargin, kBarThickness, area.height() - 2 * m_endMargin);
    } else {
        const int y = (area.height() - kBarThickness) / 2;
        m_bar->setGeometry(m_endMargin, y, area.width() - 2 * m_endMargin, kBarThickness);
    }
    QSplitterHandle::resizeEvent(event);
}

void DividerHandle::paintEvent(QPaintEvent *)
{
    // No grip: the bar is the divider's whole drawing.
}

DrawnSplitter::DrawnSplitter(Qt::Orientation orientation, QString dividerName, QString barName,
                             int endMargin, QWidget *parent)
    : QSplitter(orientation, parent), m_dividerName(std::move(dividerName)),
      m_barName(std::move(barName)), m_endMargin(endMargin)
{
    setHandleWidth(kThickness);
    setChildrenCollapsible(false);
}

void DrawnSplitter::keepWhole(QWidget *side)
{
    const QSize needed = side->minimumSizeHint();
    if (orientation() == Qt::Horizontal)
        side->setMinimumWidth(qMax(kMinimumSide, needed.width()));
    else
        side->setMinimumHeight(qMax(kMinimumSide, needed.height()));
}

bool DrawnSplitter::eventFilter(QObject *watched, QEvent *event)
{
    // What a side needs changes with its style, its texts and the controls
    // it shows; its layout has taken the change in by the time this runs.
    if (event->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
        indexOf(static_cast<QWidget *>(watched)) >= 0)
        keepWhole(static_cast<QWidget *>(watched));
    return QSplitter::eventFilter(watched, event);
}

void DrawnSplitter::addSide(QWidget *side, int stretch)
{
    keepWhole(side);
    side->installEventFilter(this);
    addWidget(side);
    setStretchFactor(indexOf(side), stretch);
    // The first side's handle is never shown; the one before the second side
    // is the divider.
    if (count() == 2) {
        auto *divider = static_cast<DividerHandle *>(handle(1));
        divider->setObjectName(m_dividerName);
        divider->bar()->setObjectName(m_barName);
    }
}

QSplitterHandle *DrawnSplitter::createHandle()
{
    return new DividerHandle(orientation(), this, m_endMargin);
}

} // namespace tessary
