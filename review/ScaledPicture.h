// A picture that fills its area (inside its contents margins), scaled to fit
// with its aspect kept and centred. An empty picture shows only the
// background behind it.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace tessary {

class ScaledPicture : public QWidget
{
    Q_OBJECT
public:
    explicit ScaledPicture(QWidget *parent = nullptr);

    const QPixmap &picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    void clear() { setPicture(QPixmap()); }
    // Where the picture is drawn; empty when nothing is.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace tessary
