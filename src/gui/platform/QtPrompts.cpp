#include "gui/platform/QtPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon toQt(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QString titleOrApplication(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationDisplayName() : title;
}

} // namespace

void QtPrompts::message(QWidget *parent, const QString &text, Icon icon, const QString &title)
{
    QMessageBox box(toQt(icon), titleOrApplication(title), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // file names and bank texts in a message are shown as written
    box.exec();
}

Prompts::Answer QtPrompts::askYesNo(QWidget *parent, const QString &text, Icon icon, const QString &title,
                                    Answer byDefault)
{
    QMessageBox box(toQt(icon), titleOrApplication(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(byDefault == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

QString QtPrompts::input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, titleOrApplication(title), prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString(QLatin1String(""));
}
