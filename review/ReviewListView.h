// The review list "MasterListBox": a table over the review model, sorted and
// filtered through ReviewSortProxy, with 50-pixel rows, columns sized to
// their content and the path column taking the rest, and its context menu
// "PopupMenu1" with "Open File" and "Open Directory".
//
// A row's exclusion box is ticked by a click on its cell or by Space on the
// current row; neither selects the row, so ticking never starts a preview.
#pragma once

#include <QColor>
#include <QTableView>

class QAction;
class QMenu;

namespace tessary {

class ReviewModel;
class ReviewSortProxy;

class ReviewListView : public QTableView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    // The status text of a missing item, light red on the list's background.
    static constexpr QRgb kMissingText = 0xFFFF9E94;

    explicit ReviewListView(QWidget *parent = nullptr);

    void setReviewModel(ReviewModel *model);
    ReviewSortProxy *proxy() const { return m_proxy; }

    QMenu *PopupMenu1() const { return m_popupMenu1; }
    QAction *OpenFileMenue() const { return m_openFileMenue; }
    QAction *OpenDirMenue() const { return m_openDirMenue; }

    // The SourceList row (from 1) selected now; 0 when none is.
    int selectedSourceRow() const;
    // Selects the view row that shows SourceList row n, if one does.
    void selectSourceRow(int n);
    // Shows only the missing items, or every item again.
    void setMissingOnly(bool on);

    // Sizes every column but the path to its content; the path takes the rest.
    void fitColumns();

signals:
    // The selection moved to another row, or to none.
    void MasterListBoxChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool onExclusionCell(const QMouseEvent *event) const;
    void toggleExclusion(int viewRow);

    ReviewSortProxy *m_proxy = nullptr;
    QMenu *m_popupMenu1;
    QAction *m_openFileMenue;
    QAction *m_openDirMenue;
    QPersistentModelIndex m_pressedBox;
};

} // namespace tessary
