#pragma once

#include <QList>
#include <QString>

class QTextEdit;
class QWidget;

// A read-only, multi-line text box of a question window (question, choices,
// explanation): white, with a vertical scroll bar; Tab moves on rather than
// typing a tab. It shrinks to two lines where the window has no more room.
QTextEdit *questionTextBox(QWidget *parent, const QString &name, const QString &accessibleName);

// Puts the focus on a question window's question box, so that a screen reader
// reads the question; when the box has the focus already, the question is
// announced again as if the focus had just come to it.
void focusQuestion(QTextEdit *question);

// The question boxes of a window: its question, choices and explanation.
QList<QWidget *> questionTexts(const QWidget *window);
