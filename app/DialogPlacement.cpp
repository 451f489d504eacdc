#include "app/DialogPlacement.h"

#include "app/WindowPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWindow>

namespace tessary {

DialogPlacement::DialogPlacement(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool DialogPlacement::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog's show event comes before it is mapped: the place it gets
    // here is the place it opens at.
    if (event->type() != QEvent::Show)
        return false;
    auto *dialog = qobject_cast<QDialog *>(watched);
    if (!dialog || !dialog->isWindow())
        return false;
    QScreen *screen = dialog->screen();
    if (QWidget *parent = dialog->parentWidget())
        screen = parent->screen();
    if (!screen)
        return false;
    const QRect available = screen->availableGeometry();
    const QMargins frame =
        expectedFrame(dialog->windowHandle() ? dialog->windowHandle()->frameMargins() : QMargins());
    // Where it fits, its own place (over its parent) stays.
    if (available.contains(dialog->geometry().marginsAdded(frame)))
        return false;
    const QSize minimum = dialog->minimumSize().expandedTo(dialog->minimumSizeHint());
    const QRect place = windowPlacement(available, dialog->size(), minimum, frame);
    dialog->setGeometry(place);
    return false;
}

} // namespace tessary
