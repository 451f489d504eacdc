/*
 * Lays out a fixed grid of five buttons in the upper left corner and gives the remaining space to
 * a background picture. The constructor creates the picture first and then places each button
 * through one helper, so that positions come from a single grid formula. The same formula yields
 * the grid's outer corner, from which both the minimum size and the picture's margins are derived.
 * No layout manager is involved: each resize recomputes the margins, while the buttons stay where
 * they were put.
 */
#include "app/MigrationArea.h"

#include "app/WrapButton.h"
#include "review/ScaledPicture.h"

#include <QListWidget>

namespace tessary {

namespace {

// The button grid: two columns from the upper left corner. The first row's
// buttons start a whole task and stand taller.
constexpr int kEdge = 16;
constexpr int kGap = 12;
constexpr int kColumnWidth = 135;
constexpr int kFirstRowHeight = 63;
constexpr int kRowHeight = 44;

// Row 0 has its own height, so later rows are counted from below it. Column 1, row 2 gives left 16
// + 1 * 147 = 163 and top 16 + 63 + 12 + 1 * 56 = 147, with a size of 135 by 44; the grid
// therefore ends at 298, 191.
QRect gridPlace(int column, int row)
{
    const int left = kEdge + column * (kColumnWidth + kGap);
    const int top =
        row == 0 ? kEdge : kEdge + kFirstRowHeight + kGap + (row - 1) * (kRowHeight + kGap);
    return {left, top, kColumnWidth, row == 0 ? kFirstRowHeight : kRowHeight};
}

// The grid's lower right corner, outside it.
const QPoint kGridEnd(gridPlace(1, 2).right() + 1, gridPlace(1, 2).bottom() + 1);

// How large a picture of the given shape shows in an area.
double fitScale(QSize picture, QSize area)
{
    // Also covers an area with a negative side, which a narrow or low widget gives once the grid
    // is subtracted, and a picture without a size, which would divide by zero.
    if (picture.isEmpty() || area.isEmpty())
        return 0;
    return qMin(double(area.width()) / picture.width(), double(area.height()) / picture.height());
}

} // namespace

WrapButton *MigrationArea::placedButton(const QString &text, const QString &name,
                                        const QString &toolTip, const QRect &place)
{
    auto *button = new WrapButton(text, this);
    button->setObjectName(name);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    button->setFixedSize(place.size());
    button->move(place.topLeft());
    // The picture spans the whole area, so a button has to lie above it to be seen and clicked.
    button->raise();
    return button;
}

MigrationArea::MigrationArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Layout3"));
    m_image1 = new ScaledPicture(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setPicture(QPixmap(QStringLiteral(":/window/migrate_background.svg")));

    m_migrateButton = placedButton(QStringLiteral("&Migrate scene collection"),
                                   QStringLiteral("MigrateButton"), {}, gridPlace(0, 0));
    m_locateButton = placedButton(
        QStringLiteral("&Locate missing files..."), QStringLiteral("LocateButton"),
        QStringLiteral("Search folders for the missing files and point the collection to them"),
        gridPlace(0, 1));
    m_saveRelinkedButton = placedButton(
        QStringLiteral("&Save as new collection"), QStringLiteral("SaveRelinkedButton"),
        QStringLiteral("Saves the relinked collection beside your others; the "
                       "loaded file stays as it is"),
        gridPlace(0, 2));
    m_packButton =
        placedButton(QStringLiteral("&Pack for another computer..."), QStringLiteral("PackButton"),
                     QStringLiteral("Gathers the media and the collection into one "
                                    "folder that can be copied anywhere"),
                     gridPlace(1, 0));
    m_unpackButton = placedButton(QStringLiteral("&Unpack a moved collection..."),
                                  QStringLiteral("UnpackButton"),
                                  QStringLiteral("Saves this packed collection with the paths of "
                                                 "this computer beside your others"),
                                  gridPlace(1, 1));

    m_typelist = new QListWidget(this);
    m_typelist->setObjectName(QStringLiteral("Typelist"));
    // Hidden explicitly, so showing the area does not bring the list up with it.
    m_typelist->hide();
}

void MigrationArea::setTypes(const QStringList &types)
{
    m_typelist->clear();
    m_typelist->addItems(types);
}

QSize MigrationArea::minimumSizeHint() const
{
    // The grid's end plus the same edge as at the upper left: 298 + 16 = 314 wide and 191 + 16 =
    // 207 high.
    return {kGridEnd.x() + kEdge, kGridEnd.y() + kEdge};
}

void MigrationArea::resizeEvent(QResizeEvent *event)
{
    // The picture fills the area as its background, but is drawn only right
    // of the buttons or below them, whichever shows it larger, so that no
    // button ever covers it.
    m_image1->setGeometry(rect());
    const QSize beside(width() - kGridEnd.x() - kGap, height());
    const QSize below(width(), height() - kGridEnd.y() - kGap);
    const QSize picture = m_image1->picture().size();
    // At 450 by 300 the space beside is 140 by 300 and the space below 450 by 97. A picture of 200
    // by 100 would scale to 0.7 or 0.97, so it goes below. A tie, also when neither space has
    // room, goes beside.
    if (fitScale(picture, beside) >= fitScale(picture, below))
        m_image1->setContentsMargins(kGridEnd.x() + kGap, 0, 0, 0);
    else
        m_image1->setContentsMargins(0, kGridEnd.y() + kGap, 0, 0);
    QWidget::resizeEvent(event);
}

} // namespace tessary
