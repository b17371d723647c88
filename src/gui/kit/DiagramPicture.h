#pragma once

#include <QPixmap>

// The exam window's Exhibit button picture: the word Diagram, black on white, 104 x 33.
QPixmap diagramPicture();
