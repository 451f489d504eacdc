// The window's dividers: a splitter whose handle is drawn as a thin grey bar
// with a dashed outline that turns light blue while the mouse is over it.
// The handle carries the divider's name, the bar its own.
#pragma once

#include <QColor>
#include <QSplitter>
#include <QSplitterHandle>

namespace tessary {

// The drawn bar inside a divider. It takes no mouse input.
class DividerBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr QRgb kRestColour = 0xFF616161;
    static constexpr QRgb kHoverColour = 0xFF00E2F3;
    static constexpr QRgb kOutlineColour = 0xFF323232;

    explicit DividerBar(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(QColor colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour = QColor::fromRgba(kRestColour);
};

class DividerHandle : public QSplitterHandle
{
    Q_OBJECT
public:
    // endMargin: the room between the bar and the divider's two ends.
    DividerHandle(Qt::Orientation orientation, QSplitter *parent, int endMargin);

    DividerBar *bar() const { return m_bar; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DividerBar *m_bar;
    int m_endMargin;
};

class DrawnSplitter : public QSplitter
{
    Q_OBJECT
public:
    static constexpr int kThickness = 15;
    // Neither side of a divider becomes narrower than this.
    static constexpr int kMinimumSide = 120;

    // dividerName, barName: the names of the one divider's handle and bar.
    DrawnSplitter(Qt::Orientation orientation, QString dividerName, QString barName, int endMargin,
                  QWidget *parent = nullptr);

    // Adds a side; it keeps at least kMinimumSide along the splitter, and
    // never less than it needs to show its controls whole, however far the
    // divider is dragged.
    void addSide(QWidget *side, int stretch);

protected:
    QSplitterHandle *createHandle() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepWhole(QWidget *side);

    QString m_dividerName;
    QString m_barName;
    int m_endMargin;
};

} // namespace tessary
