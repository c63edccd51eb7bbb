#pragma once
// Where a window opens: in the middle of the screen, by its outer size,
// unless it is minimized or maximized.
class QWidget;

namespace qzt {

void centreOnScreen(QWidget& window);

}  // namespace qzt
