#pragma once

#include <QString>

#include <optional>

class QWidget;

// The platform's modal message box and input box. Windows ask through this
// seam so tests can script the answers and no box is ever shown in a test.
class Prompts
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    // Interrupted: the program is ending and the question was not answered;
    // nothing that hangs on the answer may happen.
    enum class Answer { Ok, Cancel, Yes, No, Interrupted };

    virtual ~Prompts() = default;

    // A message with an OK button. An empty title means the application title.
    virtual void message(QWidget *parent, const QString &text, Icon icon = Icon::None, const QString &title = {}) = 0;
    // A question with Yes and No buttons; Enter gives the default answer.
    virtual Answer askYesNo(QWidget *parent, const QString &text, Icon icon, const QString &title = {},
                            Answer byDefault = Answer::Yes) = 0;
    // An input box: the text as typed on OK, nothing on Cancel (or when the
    // program is ending).
    virtual std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &title = {},
                                         const QString &defaultText = {}) = 0;
    // A file dialog for a file to write: the name chosen, nothing on Cancel
    // (or when the program is ending). filter as QFileDialog takes it.
    virtual std::optional<QString> saveFileName(QWidget *parent, const QString &title, const QString &suggestedName,
                                                const QString &filter) = 0;
    // The program is ending: the box on screen closes unanswered, and every
    // box asked for from now on returns at once, a question as Interrupted.
    virtual void interrupt() = 0;
};
