#include "gui/kit/AppStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace appstyle {

QFont formFont(bool bold, int points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    if (points > 0)
        font.setPointSize(points);
    else
        font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

QFont courierFont()
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setPointSizeF(9.75);
    return font;
}

QColor desktopColour()
{
#ifdef Q_OS_WIN
    const DWORD colour = GetSysColor(COLOR_DESKTOP);
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
#else
    // X desktops have no system desktop colour; this is the classic one.
    return QColor(0x3a, 0x6e, 0xa5);
#endif
}

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

void maximize(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void centre(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void fitToScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->resize(window->size().boundedTo(screen->availableGeometry().size()));
}

QPixmap productLogo(int size)
{
    QPixmap logo(size, size);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal unit = size / 100.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.drawRoundedRect(QRectF(2 * unit, 2 * unit, 96 * unit, 96 * unit), 18 * unit, 18 * unit);
    // a ring open to the right, and a tick through its gap
    QPen ring(Qt::white, 11 * unit, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(20 * unit, 20 * unit, 60 * unit, 60 * unit), 50 * 16, 260 * 16);
    QPen tick(QColor(0xf2, 0xb1, 0x34), 11 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    QPainterPath path;
    path.moveTo(42 * unit, 50 * unit);
    path.lineTo(54 * unit, 62 * unit);
    path.lineTo(82 * unit, 30 * unit);
    painter.drawPath(path);
    return logo;
}

} // namespace appstyle
