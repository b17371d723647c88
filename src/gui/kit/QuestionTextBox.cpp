#include "gui/kit/QuestionTextBox.h"

#include "gui/kit/AppStyle.h"

#include <QAccessible>
#include <QTextEdit>

namespace {

constexpr char kQuestionText[] = "questionText";

} // namespace

QTextEdit *questionTextBox(QWidget *parent, const QString &name, const QString &accessibleName)
{
    auto *box = new QTextEdit(parent);
    box->setObjectName(name);
    box->setProperty(kQuestionText, true);
    box->setAccessibleName(accessibleName);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    // Two lines at least, less than its scroll bar asks for: on a small or
    // scaled screen the boxes give way, and scroll, before a window's buttons
    // are pushed off it.
    box->setMinimumHeight(2 * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() + 8);
    appstyle::setColour(box, QPalette::Base, Qt::white);
    return box;
}

QList<QWidget *> questionTexts(const QWidget *window)
{
    QList<QWidget *> texts;
    for (QTextEdit *box : window->findChildren<QTextEdit *>())
        if (box->property(kQuestionText).toBool())
            texts << box;
    return texts;
}

void focusQuestion(QTextEdit *question)
{
    if (question->hasFocus()) {
        QAccessibleEvent focus(question, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
        return;
    }
    question->setFocus(Qt::OtherFocusReason);
}
