#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPixmap>

class QWidget;

// Visual settings that several windows share.
namespace appstyle {

// "MS Sans Serif" 9.75 (or the given points), with the nearest sans-serif face
// where it is not installed.
QFont formFont(bool bold = false, int points = 0);

// "Courier New" 9.75, or the nearest fixed-width face: the text of questions.
QFont courierFont();

// The colours the windows share.
inline constexpr QColor kFormGrey(0xc0, 0xc0, 0xc0);  // a grey form background
inline constexpr QColor kLightGrey(0xd4, 0xd0, 0xc8); // the light grey of buttons and boxes
inline constexpr QColor kDarkRed(0x80, 0x00, 0x00);
inline constexpr QColor kStruckText(0x70, 0x70, 0x70); // a struck-out choice: dimmed, still readable on white
inline constexpr QColor kContrastYellow(0xff, 0xff, 0x00);

// Gives a widget one colour of its palette; a Window colour fills its background.
// In high contrast a background shows black and a text white (a dimmed one light grey).
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// High contrast, for low vision: every window black, its texts white, the
// focus frame and the marks yellow. Switched at once in every window open.
bool highContrast();
void setHighContrast(bool on);

// The colours of high contrast.
QPalette highContrastPalette();

// The colour of the focus frame on a palette: yellow in high contrast, else the text's.
QColor focusColour(const QPalette &palette);

// The desktop colour behind the main window.
QColor desktopColour();

// Asks for a maximized window and, for desktops without a window manager to
// honour that, gives it the whole available screen as well.
void maximize(QWidget *window);

// Places a window in the middle of the screen.
void centre(QWidget *window);

// Shrinks a window that is larger than the screen's free area to fit it.
void fitToScreen(QWidget *window);

// The product logo, drawn at the given size.
QPixmap productLogo(int size);

} // namespace appstyle
