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
        if (QWidget *dialog = QApplication::activeModalWidget())
            act(dialog);
        QTimer::singleShot(200, [] {
            while (QWidget *open = QApplication::activeModalWidget()) {
                if (auto *box = qobject_cast<QDialog *>(open))
                    box->reject();
                else
                    open->close();
            }
        });
    });
}

} // namespace tessary::test
