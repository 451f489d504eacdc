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

void ScaledPicture::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QSize size = m_picture.size();
    size.scale(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), size);
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_picture);
}

} // namespace tessary
