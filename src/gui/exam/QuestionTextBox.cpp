#include "gui/exam/QuestionTextBox.h"

#include "gui/app/AppStyle.h"

#include <QTextEdit>

QTextEdit *questionTextBox(QWidget *parent, const QString &name, const QString &accessibleName)
{
    auto *box = new QTextEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    appstyle::setColour(box, QPalette::Base, Qt::white);
    return box;
}
