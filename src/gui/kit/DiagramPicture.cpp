/*
 * Paints the word Diagram in bold 17-pixel black text, centred on a white 104 by 33 pixmap.
 */
#include "gui/kit/DiagramPicture.h"

#include <QPainter>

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
