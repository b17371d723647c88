#include "app/AppStyle.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace appstyle {

QFont formFont(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPointSizeF(9.75);
    font.setBold(bold);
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

} // namespace appstyle
