#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>

// Visual settings that several windows share.
namespace appstyle {

// "MS Sans Serif" 9.75, with the nearest sans-serif face where it is not installed.
QFont formFont(bool bold = false);

// The desktop colour behind the main window.
QColor desktopColour();

// The product logo, drawn at the given size.
QPixmap productLogo(int size);

} // namespace appstyle
