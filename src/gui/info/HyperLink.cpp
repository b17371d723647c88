/*
 * A button made to look like a link: the constructor styles it and works out its URL once, and a
 * click, or Enter passed on as a click, runs open, which hands the URL to the platform's launcher
 * and warns over the window when that fails.
 */
#include "gui/info/HyperLink.h"

#include "gui/platform/Launcher.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <QKeyEvent>

HyperLink::HyperLink(const QString &objectName, const QString &text, const QString &address, Platform &platform,
                     QWidget *parent)
    : QPushButton(text, parent)
    , m_address(address)
    , m_url(urlOf(address))
    , m_platform(platform)
{
    setObjectName(objectName);
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_address);
    setAccessibleDescription(QStringLiteral("Opens ") + m_address);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    setStyleSheet(QStringLiteral("HyperLink { border: none; background: transparent; color: palette(link);"
                                 " padding: 2px 4px; text-align: left; }"
                                 "HyperLink:pressed { color: palette(link-visited); }"));
    connect(this, &QPushButton::clicked, this, &HyperLink::open);
}

QUrl HyperLink::urlOf(const QString &address)
{
    // An at sign with no colon counts as a mail address and gets mailto: in front; anything with a
    // colon, a scheme included, is used as it stands.
    if (address.contains(QLatin1Char('@')) && !address.contains(QLatin1Char(':')))
        return QUrl(QStringLiteral("mailto:") + address);
    return QUrl(address);
}

// Enter opens a link as it does in a browser, not only Space as on a button.
void HyperLink::keyPressEvent(QKeyEvent *event)
{
    // Keypad Enter carries the keypad modifier, so only that bit is masked out; with Shift, Ctrl
    // or Alt the key goes to the button as usual.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void HyperLink::open()
{
    if (!m_platform.launcher.openUrl(m_url))
        m_platform.prompts.message(window(), m_address + QStringLiteral(" could not be opened."),
                                   Prompts::Icon::Warning);
}
