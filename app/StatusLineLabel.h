// The status line "AnalysisLabel": one line of text that never widens the
// window. A message longer than the line ends in "…" and shows whole in its
// tool tip; text() always holds the whole message.
#pragma once

#include <QLabel>

namespace tessary {

class StatusLineLabel : public QLabel
{
    Q_OBJECT
public:
    enum class Tone
    {
        White, // a result to read
        Red,   // something is missing or failed
    };

    explicit StatusLineLabel(QWidget *parent = nullptr);

    // The colour comes from the style sheet, which reads the tone.
    void setTone(Tone tone);
    // More than the line says (a folder, a whole list), in the tool tip.
    void setDetails(const QString &details) { m_details = details; }
    const QString &details() const { return m_details; }
    // What the tool tip shows: the whole text when it is cut, and the details.
    QString toolTipText() const;

    // The text as drawn now, shortened to the line's width.
    QString shownText() const;

    // Wide enough for the whole text; the minimum has no width, so a layout
    // that lets it shrink never widens the window for it.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_details;
};

} // namespace tessary
