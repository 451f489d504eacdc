// The area "Layout3" right of the preview: a background picture with the
// migrate button near its upper left corner, and the hidden type list.
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace tessary {

class MigrationArea : public QWidget
{
    Q_OBJECT
public:
    explicit MigrationArea(QWidget *parent = nullptr);

    QPushButton *MigrateButton() const { return m_migrateButton; }
    // Collects the distinct source types; never shown.
    QListWidget *Typelist() const { return m_typelist; }

    void setTypes(const QStringList &types);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_image1;
    QPushButton *m_migrateButton;
    QListWidget *m_typelist;
};

} // namespace tessary
