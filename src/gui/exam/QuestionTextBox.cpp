/*
 * Builds the read-only question text boxes and gives a question box the keyboard focus, so that it
 * is read first.
 */
#include "gui/exam/QuestionTextBox.h"

#include "gui/app/AppStyle.h"

#include <QAccessible>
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

void focusQuestion(QTextEdit *question)
{
    // A box that already has focus gets no new focus event from setFocus, so assistive technology
    // is told directly and reads it again.
    if (question->hasFocus()) {
        QAccessibleEvent focus(question, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        return;
    }
    question->setFocus(Qt::OtherFocusReason);
}
