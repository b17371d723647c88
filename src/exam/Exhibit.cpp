/*
 * Draws the Exhibit button's picture and ties the button and its click to the diagram1 field of
 * the question source's current row. Both entry points first copy that field into the shared
 * exhibitPath, so the viewer later reads the path of the row last shown or clicked.
 */
#include "exam/Exhibit.h"

#include "app/SharedGlobals.h"
#include "app/WindowDirectory.h"
#include "db/DataSource.h"

#include <QPainter>
#include <QWidget>

QPixmap diagramPicture()
{
    QPixmap picture(104, 33);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Diagram"));
    return picture;
}

namespace {

void readExhibitPath(const DataSource &source, SharedGlobals &globals)
{
    const QVariant value = source.field(QStringLiteral("diagram1"));
    // A Null field becomes an absent path, not an empty text.
    globals.exhibitPath = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
}

} // namespace

void exhibitVisibilityStep(const DataSource &source, SharedGlobals &globals, QWidget *exhibitButton)
{
    readExhibitPath(source, globals);
    exhibitButton->setVisible(globals.hasExhibit());
}

void exhibitClickRule(const DataSource &source, SharedGlobals &globals, WindowDirectory &windows, WindowId self)
{
    readExhibitPath(source, globals);
    if (globals.hasExhibit())
        showInstead(windows, WindowId::ExhibitViewer, self);
}
