#pragma once

#include <QPixmap>

class DataSource;
class QWidget;
class WindowDirectory;
enum class WindowId;
struct SharedGlobals;

// The exam window's Exhibit button picture: the word Diagram, black on white, 104 x 33.
QPixmap diagramPicture();

// Visibility step: diagram1 of the source's current row goes into exhibitPath
// (Null when there is no current row), and the button is shown exactly when
// that is a non-empty text.
void exhibitVisibilityStep(const DataSource &source, SharedGlobals &globals, QWidget *exhibitButton);

// Click rule: diagram1 of the current row goes into exhibitPath; with an
// exhibit, the viewer is shown in place of the window.
void exhibitClickRule(const DataSource &source, SharedGlobals &globals, WindowDirectory &windows, WindowId self);
