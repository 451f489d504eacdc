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
    switch (icon) {
    case ItemIcon::None:
        return {};
    case ItemIcon::PNG:
        return QStringLiteral(":/icons/png.svg");
    case ItemIcon::JPG:
        return QStringLiteral(":/icons/jpg.svg");
    case ItemIcon::TGA:
        return QStringLiteral(":/icons/tga.svg");
    case ItemIcon::WEBP:
        return QStringLiteral(":/icons/webp.svg");
    case ItemIcon::BMP:
        return QStringLiteral(":/icons/bmp.svg");
    case ItemIcon::GIF:
        return QStringLiteral(":/icons/gif.svg");
    case ItemIcon::MKV:
        return QStringLiteral(":/icons/mkv.svg");
    case ItemIcon::AVI:
        return QStringLiteral(":/icons/avi.svg");
    case ItemIcon::MPG:
        return QStringLiteral(":/icons/mpg.svg");
    case ItemIcon::MP4:
        return QStringLiteral(":/icons/mp4.svg");
    case ItemIcon::WMV:
        return QStringLiteral(":/icons/wmv.svg");
    case ItemIcon::MOV:
        return QStringLiteral(":/icons/mov.svg");
    case ItemIcon::WEBM:
        return QStringLiteral(":/icons/webm.svg");
    case ItemIcon::FLV:
        return QStringLiteral(":/icons/flv.svg");
    case ItemIcon::TS:
        return QStringLiteral(":/icons/ts.svg");
    case ItemIcon::GP3:
        return QStringLiteral(":/icons/gp3.svg");
    case ItemIcon::MP3:
        return QStringLiteral(":/icons/mp3.svg");
    case ItemIcon::WAV:
        return QStringLiteral(":/icons/wav.svg");
    case ItemIcon::AC3:
        return QStringLiteral(":/icons/ac3.svg");
    case ItemIcon::OGG:
        return QStringLiteral(":/icons/ogg.svg");
    case ItemIcon::WMA:
        return QStringLiteral(":/icons/wma.svg");
    case ItemIcon::HTML:
        return QStringLiteral(":/icons/html.svg");
    case ItemIcon::HTM:
        return QStringLiteral(":/icons/htm.svg");
    case ItemIcon::TXT:
        return QStringLiteral(":/icons/txt.svg");
    case ItemIcon::CUBE:
        return QStringLiteral(":/icons/cube.svg");
    case ItemIcon::LUA:
        return QStringLiteral(":/icons/lua.svg");
    case ItemIcon::PY:
        return QStringLiteral(":/icons/py.svg");
    case ItemIcon::SHADER:
        return QStringLiteral(":/icons/shader.svg");
    case ItemIcon::EFFECT:
        return QStringLiteral(":/icons/effect.svg");
    case ItemIcon::HLSL:
        return QStringLiteral(":/icons/hlsl.svg");
    case ItemIcon::Status404:
        return QStringLiteral(":/icons/status404.svg");
    case ItemIcon::StatusDir:
        return QStringLiteral(":/icons/statusdir.svg");
    }
    return {};
}

} // namespace

QPixmap itemPicture(ItemIcon icon, int size)
{
    const QString resource = resourceOf(icon);
    if (resource.isEmpty() || size <= 0)
        return {};
    // Sharp on high-density screens: drawn at the device's pixel size.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QString key = QStringLiteral("tessary-item:%1:%2:%3").arg(resource).arg(size).arg(ratio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;

    QSvgRenderer renderer(resource);
    if (!renderer.isValid())
        return {};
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
