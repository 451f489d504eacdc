/*
 * Draws an icon's SVG resource into a square pixmap and keeps it in Qt's application-wide
 * QPixmapCache, so a repeated request is answered from the cache unless the entry was dropped.
 */
#include "app/ItemPictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace tessary {

namespace {

// The resource of each picture; empty for ItemIcon::None.
QString resourceOf(ItemIcon icon)
{
    const QString name = pictureNameOf(icon);
    return name.isEmpty() ? QString() : QStringLiteral(":/icons/%1.svg").arg(name);
}

} // namespace

QPixmap itemPicture(ItemIcon icon, int size)
{
    const QString resource = resourceOf(icon);
    if (resource.isEmpty() || size <= 0)
        return {};
    // Sharp on high-density screens: drawn at the device's pixel size.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The ratio belongs to the key: after a move to another pixel density the old drawing no
    // longer matches.
    const QString key = QStringLiteral("tessary-item:%1:%2:%3").arg(resource).arg(size).arg(ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;

    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return {};
    // Size 16 at ratio 1.5 gives 24 pixels; setDevicePixelRatio() below makes that count as 16
    // again in layouts.
    const int pixels = qRound(size * ratio);
    picture = QPixmap(pixels, pixels);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    picture.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, picture);
    return picture;
}

} // namespace tessary
