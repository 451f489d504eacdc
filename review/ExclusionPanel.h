// The left column "Layout1" beside the review list: the buttons that mark or
// unmark every item and the folder list whose entries exclude a whole folder.
// Each folder entry shows by its check mark whether its items are excluded:
// all of them (checked), some (partly) or none.
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace tessary {

class ExclusionPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 200;
    static constexpr int kFolderlistMinimumHeight = 60;

    explicit ExclusionPanel(QWidget *parent = nullptr);

    QSize minimumSizeHint() const override;

    QPushButton *includeAllButton() const { return m_button3; }
    QPushButton *excludeAllButton() const { return m_button7; }
    QListWidget *Folderlist() const { return m_folderlist; }

    void setFolders(const QStringList &folders);
    // The folder entries' texts, in list order.
    QStringList folders() const;
    // How far the items of each entry, in list order, are excluded.
    void setFolderStates(const QVector<Qt::CheckState> &states);

signals:
    void Button3Click();
    void Button7Click();
    // A click on a folder entry; folder is that entry's text.
    void FolderlistClick(const QString &folder);

private:
    QPushButton *m_button3;
    QPushButton *m_button7;
    QListWidget *m_folderlist;
};

} // namespace tessary
