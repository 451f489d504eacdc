// The header strip "TopLayout": the open button on the left, the donation
// button and the logo on the right.
#pragma once

#include <QWidget>

class QPushButton;

namespace tessary {

class HeaderStrip : public QWidget
{
    Q_OBJECT
public:
    explicit HeaderStrip(QWidget *parent = nullptr);

    // "Control_Layout": disabled while an analysis or a migration runs.
    QWidget *controlLayout() const { return m_controlLayout; }
    QPushButton *openButton() const { return m_button1; }
    QPushButton *donationButton() const { return m_button2; }

private:
    QWidget *m_controlLayout;
    QPushButton *m_button1;
    QPushButton *m_button2;
};

} // namespace tessary
