// The window's dark look around its 0xFF464646 background: a palette for
// text and plain backgrounds, and a style sheet for the controls.
#pragma once

class QWidget;

namespace tessary {

void applyDarkLook(QWidget &window);

} // namespace tessary
