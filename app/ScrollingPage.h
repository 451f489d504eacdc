// The window's content in a scroll area: when the window is smaller than
// its controls need (a small screen, a large scale factor), the content
// scrolls instead of being squeezed, so every control stays whole and
// reachable. Otherwise it fills the window and no scroll bar shows.
#pragma once

class QScrollArea;
class QWidget;

namespace tessary {

// Takes content over; the scroll area is called "PageScrollArea".
QScrollArea *scrollingPage(QWidget *content, QWidget *parent);

} // namespace tessary
