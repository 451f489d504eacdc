// The window's dark look around its 0xFF464646 background: a palette for
// text and plain backgrounds, and a style sheet for the controls.
#pragma once

#include <QPalette>

class QWidget;

namespace tessary {

// Every text colour of it keeps 4.5:1 against the backgrounds it is drawn on.
QPalette darkPalette();
// Gives the window, and the application's other windows, the dark look.
void applyDarkLook(QWidget &window);

} // namespace tessary
