#pragma once

#include <QDialog>

class QLineEdit;

// Asks for a training room's address, the login and its password, each in a
// labelled field. The password is handed on and never kept; left empty,
// libpq takes it from the user's password file.
class RoomLoginDialog final : public QDialog
{
    Q_OBJECT

public:
    RoomLoginDialog(const QString &address, const QString &login, QWidget *parent = nullptr);

    QString address() const;
    QString login() const;
    QString password() const;

private:
    QLineEdit *m_address;
    QLineEdit *m_login;
    QLineEdit *m_password;
};
