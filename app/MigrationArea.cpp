#include "app/MigrationArea.h"

#include "app/WrapButton.h"
#include "review/ScaledPicture.h"

#include <QListWidget>

namespace tessary {

WrapButton *MigrationArea::placedButton(const QString &text, const QString &name,
                                        const QString &toolTip, const QRect &place)
{
    auto *button = new WrapButton(text, this);
    button->setObjectName(name);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    button->setFixedSize(place.size());
    button->move(place.topLeft());
    button->raise();
    return button;
}

MigrationArea::MigrationArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Layout3"));
    auto *image1 = new ScaledPicture(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPicture(QPixmap(QStringLiteral(":/window/migrate_background.svg")));
    m_image1 = image1;

    m_migrateButton = placedButton(QStringLiteral("Migrate scene collection"),
                                   QStringLiteral("MigrateButton"), {}, QRect(16, 16, 135, 63));
    m_locateButton = placedButton(
        QStringLiteral("Locate missing files..."), QStringLiteral("LocateButton"),
        QStringLiteral("Search folders for the missing files and point the collection to them"),
        QRect(16, 91, 135, 44));
    m_saveRelinkedButton =
        placedButton(QStringLiteral("Save as new collection"), QStringLiteral("SaveRelinkedButton"),
                     QStringLiteral("Saves the relinked collection beside your others; the "
                                    "loaded file stays as it is"),
                     QRect(16, 147, 135, 44));
    m_packButton =
        placedButton(QStringLiteral("Pack for another computer..."), QStringLiteral("PackButton"),
                     QStringLiteral("Gathers the media and the collection into one "
                                    "folder that can be copied anywhere"),
                     QRect(163, 16, 135, 63));
    m_unpackButton =
        placedButton(QStringLiteral("Unpack a moved collection..."), QStringLiteral("UnpackButton"),
                     QStringLiteral("Saves this packed collection with the paths of "
                                    "this computer beside your others"),
                     QRect(163, 91, 135, 44));

    m_typelist = new QListWidget(this);
    m_typelist->setObjectName(QStringLiteral("Typelist"));
    m_typelist->hide();
}

void MigrationArea::setTypes(const QStringList &types)
{
    m_typelist->clear();
    m_typelist->addItems(types);
}

void MigrationArea::resizeEvent(QResizeEvent *event)
{
    m_image1->setGeometry(rect());
    QWidget::resizeEvent(event);
}

} // namespace tessary
