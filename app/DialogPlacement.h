// Keeps every dialog and question of the program inside the free area of
// its screen, as the main window is placed: a dialog designed larger than
// a small or scaled screen is shown smaller (never below its minimum) and
// moved in, so that its buttons stay in reach.
#pragma once

#include <QObject>

namespace tessary {

class DialogPlacement : public QObject
{
    Q_OBJECT
public:
    // Watches the dialogs of the whole application while it lives.
    explicit DialogPlacement(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tessary
