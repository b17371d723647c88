/*
 * Shows the room address, login and password in a form, the first two filled from what it is
 * given, and hands the typed values back through its getters. Ok accepts and Cancel rejects; focus
 * starts on the login when none is given, otherwise on the password.
 */
#include "gui/room/RoomLoginDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

RoomLoginDialog::RoomLoginDialog(const QString &address, const QString &login, QWidget *parent)
    : QDialog(parent)
    , m_address(new QLineEdit(address, this))
    , m_login(new QLineEdit(login, this))
    , m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dlgRoomLogin"));
    setWindowTitle(QStringLiteral("Join a Training Room"));
    m_address->setObjectName(QStringLiteral("txtRoomAddress"));
    m_address->setPlaceholderText(QStringLiteral("postgresql://login@server/room"));
    m_login->setObjectName(QStringLiteral("txtRoomLogin"));
    m_password->setObjectName(QStringLiteral("txtRoomPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("empty: from your password file"));

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Room address:"), m_address);
    form->addRow(QStringLiteral("&Login:"), m_login);
    form->addRow(QStringLiteral("&Password:"), m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    (login.isEmpty() ? m_login : m_password)->setFocus();
}

QString RoomLoginDialog::address() const
{
    // Address and login are trimmed of surrounding spaces.
    return m_address->text().trimmed();
}

QString RoomLoginDialog::login() const
{
    return m_login->text().trimmed();
}

QString RoomLoginDialog::password() const
{
    // The password is returned as typed, untrimmed, since spaces may belong to it.
    return m_password->text();
}
