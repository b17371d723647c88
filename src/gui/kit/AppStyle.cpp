/*
 * Shared fonts, colours, window placement, the drawn logo and the high-contrast switch. setColour
 * records each colour a widget is given, by role, in a widget property, and shownColour turns it
 * black or white while high contrast is on. setHighContrast keeps the first application palette,
 * swaps in the contrast palette and sheet, then shows every widget's recorded colours again; a
 * colour put straight into a palette is left as it was by a switch.
 */
#include "gui/kit/AppStyle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// Property names: the switch's state on the application, and the palette from before the first
// switch.
constexpr char kHighContrast[] = "highContrast";
constexpr char kOrdinaryPalette[] = "ordinaryPalette";
constexpr char kOrdinaryColours[] = "ordinaryColours"; // a widget's own colours, by role

constexpr QColor kContrastDimmed(0xa0, 0xa0, 0xa0); // a dimmed or disabled text on black: 8:1

// What the palette leaves to the style: Fusion draws the edges of buttons,
// boxes and scroll bars a shade darker than the background, which on black
// is no edge at all; marks are filled yellow.
const char kContrastSheet[] = R"(
QPushButton { color: white; background: black; border: 2px solid white; padding: 3px 10px; }
QPushButton:disabled { color: #a0a0a0; border-color: #a0a0a0; }
QPushButton:flat { border: none; }
QCheckBox::indicator, QRadioButton::indicator { width: 13px; height: 13px; border: 2px solid white; background: black; }
QRadioButton::indicator { border-radius: 8px; }
QCheckBox::indicator:checked, QRadioButton::indicator:checked { background: yellow; }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { border-color: #a0a0a0; }
QLineEdit, QTextEdit, QAbstractItemView, QSpinBox, QComboBox { border: 1px solid white; }
QScrollBar:vertical { background: black; width: 16px; border: 1px solid white; }
QScrollBar:horizontal { background: black; height: 16px; border: 1px solid white; }
QScrollBar::handle { background: white; min-height: 24px; min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
)";

// In high contrast the role decides: the four background roles turn black, any other turns white,
// except the struck-text colour, which becomes the dimmed grey; otherwise the colour passes
// unchanged.
QColor shownColour(QPalette::ColorRole role, const QColor &colour)
{
    if (!appstyle::highContrast())
        return colour;
    switch (role) {
    case QPalette::Window:
    case QPalette::Base:
    case QPalette::AlternateBase:
    case QPalette::Button:
        return Qt::black;
    default:
        return colour == appstyle::kStruckText ? kContrastDimmed : QColor(Qt::white);
    }
}

void showColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, shownColour(role, colour));
    widget->setPalette(palette);
}

} // namespace

namespace appstyle {

QFont formFont(bool bold, int points)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    // Zero or a negative count gives the default 9.75 points; a positive one is taken as whole
    // points.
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
    // Kept, so that a switch of the contrast shows them again.
    QVariantMap own = widget->property(kOrdinaryColours).toMap();
    // Keyed by the role's number as text, since a QVariantMap key is a string; a later call for
    // the same role replaces the earlier colour.
    own.insert(QString::number(role), colour);
    widget->setProperty(kOrdinaryColours, own);
    showColour(widget, role, colour);
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

bool highContrast()
{
    return qApp && qApp->property(kHighContrast).toBool();
}

QPalette highContrastPalette()
{
    // The two-colour constructor derives the other roles; the ones that matter are then set one by
    // one.
    QPalette palette(Qt::white, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                                           QPalette::ToolTipBase, QPalette::Shadow})
        palette.setColor(role, Qt::black);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                                           QPalette::ToolTipText, QPalette::Light, QPalette::Midlight})
        palette.setColor(role, Qt::white);
    for (const QPalette::ColorRole role :
         {QPalette::Highlight, QPalette::Link, QPalette::LinkVisited, QPalette::BrightText})
        palette.setColor(role, kContrastYellow);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, kContrastDimmed);
    palette.setColor(QPalette::Mid, kContrastDimmed);
    palette.setColor(QPalette::Dark, kContrastDimmed);
    // Only the disabled group gets the dimmed texts; the active and inactive groups stay white.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, kContrastDimmed);
    return palette;
}

void setHighContrast(bool on)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    // With no application, or no change, nothing is touched.
    if (!app || highContrast() == on)
        return;
    // Only the palette from before the very first switch is stored, so turning high contrast off
    // restores the ordinary palette, never a contrast one.
    if (!app->property(kOrdinaryPalette).isValid())
        app->setProperty(kOrdinaryPalette, QVariant::fromValue(QApplication::palette()));
    app->setProperty(kHighContrast, on);
    QApplication::setPalette(on ? highContrastPalette() : app->property(kOrdinaryPalette).value<QPalette>());
    app->setStyleSheet(on ? QString::fromLatin1(kContrastSheet) : QString());
    // Roles a widget set itself are not replaced by the application palette, so each widget's
    // recorded colours are shown again for the new state.
    for (QWidget *widget : QApplication::allWidgets()) {
        const QVariantMap own = widget->property(kOrdinaryColours).toMap();
        for (auto colour = own.cbegin(); colour != own.cend(); ++colour)
            showColour(widget, QPalette::ColorRole(colour.key().toInt()), colour.value().value<QColor>());
    }
}

QColor focusColour(const QPalette &palette)
{
    return highContrast() ? kContrastYellow : palette.color(QPalette::WindowText);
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
        // A frame of the window's size, moved so its centre meets the free area's: a 400x300
        // window on a 1920x1040 area goes to (760, 370). With no screen the window stays put.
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
    // Everything is drawn on a 100-unit square scaled to size, so the logo keeps its shape at any
    // size.
    const qreal unit = size / 100.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
    painter.drawRoundedRect(QRectF(2 * unit, 2 * unit, 96 * unit, 96 * unit), 18 * unit, 18 * unit);
    // a ring open to the right, and a tick through its gap
    QPen ring(Qt::white, 11 * unit, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: from 50 degrees, 260 degrees counter-clockwise,
    // leaving a 100-degree gap centred on the right.
    painter.drawArc(QRectF(20 * unit, 20 * unit, 60 * unit, 60 * unit), 50 * 16, 260 * 16);
    QPen tick(QColor(0xf2, 0xb1, 0x34), 11 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(tick);
    QPainterPath path;
    // The tick runs down to its corner and then up to the right, out through the ring's gap.
    path.moveTo(42 * unit, 50 * unit);
    path.lineTo(54 * unit, 62 * unit);
    path.lineTo(82 * unit, 30 * unit);
    painter.drawPath(path);
    return logo;
}

} // namespace appstyle
