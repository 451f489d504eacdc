#include "app/MigrationArea.h"

#include "app/WrapButton.h"
#include "review/ScaledPicture.h"

#include <QListWidget>

namespace tessary {

MigrationArea::MigrationArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Layout3"));
    auto *image1 = new ScaledPicture(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setPicture(QPixmap(QStringLiteral(":/window/migrate_background.svg")));
    m_image1 = image1;

    m_migrateButton = new WrapButton(QStringLiteral("Migrate scene collection"), this);
    m_migrateButton->setObjectName(QStringLiteral("MigrateButton"));
    m_migrateButton->setFixedSize(135, 63);
    m_migrateButton->move(16, 16);
    m_migrateButton->raise();

    m_locateButton = new WrapButton(QStringLiteral("Locate missing files..."), this);
    m_locateButton->setObjectName(QStringLiteral("LocateButton"));
    m_locateButton->setToolTip(
        QStringLiteral("Search folders for the missing files and point the collection to them"));
    m_locateButton->setFixedSize(135, 44);
    m_locateButton->move(16, 91);
    m_locateButton->raise();
    m_saveRelinkedButton = new WrapButton(QStringLiteral("Save as new collection"), this);
    m_saveRelinkedButton->setObjectName(QStringLiteral("SaveRelinkedButton"));
    m_saveRelinkedButton->setToolTip(
        QStringLiteral("Saves the relinked collection beside your others; the loaded file stays "
                       "as it is"));
    m_saveRelinkedButton->setFixedSize(135, 44);
    m_saveRelinkedButton->move(16, 147);
    m_saveRelinkedButton->raise();

    m_packButton = new WrapButton(QStringLiteral("Pack for another computer..."), this);
    m_packButton->setObjectName(QStringLiteral("PackButton"));
    m_packButton->setToolTip(QStringLiteral(
        "Gathers the media and the collection into one folder that can be copied anywhere"));
    m_packButton->setFixedSize(135, 63);
    m_packButton->move(163, 16);
    m_packButton->raise();
    m_unpackButton = new WrapButton(QStringLiteral("Unpack a moved collection..."), this);
    m_unpackButton->setObjectName(QStringLiteral("UnpackButton"));
    m_unpackButton->setToolTip(QStringLiteral(
        "Saves this packed collection with the paths of this computer beside your others"));
    m_unpackButton->setFixedSize(135, 44);
    m_unpackButton->move(163, 91);
    m_unpackButton->raise();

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
