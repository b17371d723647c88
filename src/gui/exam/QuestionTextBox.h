#pragma once

#include <QString>

class QTextEdit;
class QWidget;

// A read-only, multi-line text box of a question window (question, choices,
// explanation): white, with a vertical scroll bar; Tab moves on rather than
// typing a tab.
QTextEdit *questionTextBox(QWidget *parent, const QString &name, const QString &accessibleName);
