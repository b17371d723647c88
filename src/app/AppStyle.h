#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

class QWidget;

// Visual settings that several windows share.
namespace appstyle {

// "MS Sans Serif" 9.75, with the nearest sans-serif face where it is not installed.
QFont formFont(bool bold = false);

// The desktop colour behind the main window.
QColor desktopColour();

// Asks for a maximized window and, for desktops without a window manager to
// honour that, gives it the whole available screen as well.
void maximize(QWidget *window);

// Places a window in the middle of the screen.
void centre(QWidget *window);

// The product logo, drawn at the given size.
QPixmap productLogo(int size);

} // namespace appstyle
