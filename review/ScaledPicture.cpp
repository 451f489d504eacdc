/*
 * Draws a pixmap as large as the widget allows, working out the target rectangle at each paint so
 * that it follows the widget's size.
 */
#include "review/ScaledPicture.h"

#include <QPainter>

namespace tessary {

ScaledPicture::ScaledPicture(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ScaledPicture::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

QRect ScaledPicture::pictureRect() const
{
    const QRect area = contentsRect();
    if (m_picture.isNull() || area.isEmpty())
        return {};
    QSize size = m_picture.size();
    // Scales up as well as down: a 1920x1080 picture in a 400x400 area becomes 400x225.
    size.scale(area.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(area.center());
    return target;
}

void ScaledPicture::paintEvent(QPaintEvent *)
{
    const QRect target = pictureRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

} // namespace tessary
