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
