// Answers a real modal dialog from inside its own event loop.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tessary::test {

// Runs act on the modal dialog open once the event loop turns, then closes
// whatever is still open (a refusal's message box, the dialog itself).
inline void whenOpen(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(50, [act] {
        // Set before act, which may open another dialog and wait in it.
        QTimer::singleShot(200, [] {
            for (QWidget *open : QApplication::topLevelWidgets()) {
                if (auto *box = qobject_cast<QDialog *>(open); box && box->isVisible())
                    box->reject();
            }
        });
        if (QWidget *dialog = QApplication::activeModalWidget())
            act(dialog);
    });
}

} // namespace tessary::test
