// The review list "MasterListBox": a table over the review model with the
// designed column widths and 50-pixel rows, and its context menu
// "PopupMenu1" with "Open File" and "Open Directory".
#pragma once

#include <QTableView>

class QAction;
class QMenu;

namespace tessary {

class ReviewModel;

class ReviewListView : public QTableView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;

    explicit ReviewListView(QWidget *parent = nullptr);

    void setReviewModel(ReviewModel *model);

    QMenu *PopupMenu1() const { return m_popupMenu1; }
    QAction *OpenFileMenue() const { return m_openFileMenue; }
    QAction *OpenDirMenue() const { return m_openDirMenue; }

    // The SourceList row (from 1) selected now; 0 when none is.
    int selectedSourceRow() const;

signals:
    // The selection moved to another row, or to none.
    void MasterListBoxChange();

private:
    QMenu *m_popupMenu1;
    QAction *m_openFileMenue;
    QAction *m_openDirMenue;
};

} // namespace tessary
