// The area "Layout3" right of the preview: the migration buttons in two
// columns at its upper left corner, the picture of tiles moving between two
// boxes beside or below them, never under a button, and the hidden type list.
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;
class QRect;

namespace tessary {

class ScaledPicture;
class WrapButton;

class MigrationArea : public QWidget
{
    Q_OBJECT
public:
    explicit MigrationArea(QWidget *parent = nullptr);

    QPushButton *MigrateButton() const { return m_migrateButton; }
    // "Locate missing files..." and "Save as new collection" (a relinked one).
    QPushButton *LocateButton() const { return m_locateButton; }
    // "Pack for another computer..." and "Unpack a moved collection...".
    QPushButton *PackButton() const { return m_packButton; }
    QPushButton *UnpackButton() const { return m_unpackButton; }
    QPushButton *SaveRelinkedButton() const { return m_saveRelinkedButton; }
    // Collects the distinct source types; never shown.
    QListWidget *Typelist() const { return m_typelist; }

    void setTypes(const QStringList &types);

    // Room for every button, whole and apart; a divider stops here.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A child button at a fixed place of the button grid.
    WrapButton *placedButton(const QString &text, const QString &name, const QString &toolTip,
                             const QRect &place);

    ScaledPicture *m_image1;
    QPushButton *m_migrateButton;
    QPushButton *m_locateButton;
    QPushButton *m_packButton;
    QPushButton *m_unpackButton;
    QPushButton *m_saveRelinkedButton;
    QListWidget *m_typelist;
};

} // namespace tessary
