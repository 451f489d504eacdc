#include "app/ScrollingPage.h"

#include <QScrollArea>

namespace tessary {

QScrollArea *scrollingPage(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("PageScrollArea"));
    area->setFrameShape(QFrame::NoFrame);
    // The content's own controls take the focus; the area follows it, so a
    // control reached with Tab scrolls into view.
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    area->setWidget(content);
    return area;
}

} // namespace tessary
