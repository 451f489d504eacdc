// The review list "MasterListBox": a table over the review model, sorted and
// filtered through ReviewSortProxy, with 50-pixel rows, columns sized to
// their content and the path column taking the rest, and its context menu
// "PopupMenu1" with "Open File" and "Open Directory".
//
// A row's exclusion box is ticked by a click on its cell or by Space on the
// current row; neither selects the row, so ticking never starts a preview.
// An excluded row's text is dimmed. Home and End go to the first and last
// row, and typing a name jumps to the row of that name. With the missing
// items alone shown and none missing, the list says "Nothing is missing".
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTableView>

class QAction;
class QLabel;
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
    // The text of an excluded row: dimmed, yet 4.5:1 on the list's background.
    static constexpr QRgb kExcludedText = 0xFFB0B0B0;

    explicit ReviewListView(QWidget *parent = nullptr);

    void setReviewModel(ReviewModel *model);
    ReviewSortProxy *proxy() const { return m_proxy; }

    QMenu *PopupMenu1() const { return m_popupMenu1; }
    QAction *OpenFileMenue() const { return m_openFileMenue; }
    QAction *OpenDirMenue() const { return m_openDirMenue; }
    // "Nothing is missing", over the list while the filter leaves no row.
    QLabel *nothingMissing() const { return m_nothingMissing; }

    // The SourceList row (from 1) selected now; 0 when none is.
    int selectedSourceRow() const;
    // Selects the view row that shows SourceList row n, if one does.
    void selectSourceRow(int n);
    // Shows only the missing items, or every item again.
    void setMissingOnly(bool on);

    // Sizes every column but the path to its content; the path takes the rest.
    void fitColumns();

    // Type-ahead: searches the names, whichever cell is current.
    void keyboardSearch(const QString &search) override;

signals:
    // The selection moved to another row, or to none.
    void MasterListBoxChange();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showNothingMissing();
    bool onExclusionCell(const QMouseEvent *event) const;
    void toggleExclusion(int viewRow);

    ReviewSortProxy *m_proxy = nullptr;
    QMenu *m_popupMenu1;
    QAction *m_openFileMenue;
    QAction *m_openDirMenue;
    QPersistentModelIndex m_pressedBox;
    QLabel *m_nothingMissing;
    QElapsedTimer m_lastSearch; // a Space soon after typing is part of the name
};

} // namespace tessary
