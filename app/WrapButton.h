// A push button whose text wraps onto several lines when it does not fit,
// as the header and migrate buttons need; "&&" still shows one "&".
#pragma once

#include <QPushButton>

namespace tessary {

class WrapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit WrapButton(const QString &text, QWidget *parent = nullptr);

    // Left or centred; the text is always centred vertically.
    void setTextAlignment(Qt::Alignment horizontal) { m_alignment = horizontal; }
    // Room kept free at the right end, for a picture placed there.
    void setRightReserve(int pixels) { m_rightReserve = pixels; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    int m_rightReserve = 0;
};

} // namespace tessary
