#pragma once

#include <QPushButton>
#include <QUrl>

struct Platform;

// A link that opens its address with the user's default browser (a mail
// address with the mail client). It looks like a link and acts as a button:
// Tab reaches it, Enter or Space opens it, a screen reader names it by its text.
class HyperLink final : public QPushButton
{
    Q_OBJECT

public:
    HyperLink(const QString &objectName, const QString &text, const QString &address, Platform &platform,
              QWidget *parent = nullptr);

    // A web address as it stands; a mail address as a mailto: address.
    static QUrl urlOf(const QString &address);

    QUrl url() const { return m_url; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void open();

    QString m_address;
    QUrl m_url;
    Platform &m_platform;
};
