/*
 * Shows the platform's boxes modally through one run() step that keeps a list of the boxes on
 * screen. Once interrupt() is called, each box on screen is rejected and each later box returns at
 * once without being shown. Each public method turns the result of run() into its answer: no
 * result means Interrupted for a question and nothing for input or a file name.
 */
#include "gui/platform/QtPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace {

// Icon::None, and any value not listed, shows no icon.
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

std::optional<int> QtPrompts::run(QDialog &box)
{
    // After interrupt() no box is shown at all.
    if (m_interrupted)
        return std::nullopt;
    m_open.append(&box);
    // exec() blocks in a nested event loop until the box is answered or rejected.
    const int answer = box.exec();
    m_open.removeAll(&box);
    // Checked again because interrupt() rejects open boxes; without this an interrupted question
    // would read as No or Cancel.
    if (m_interrupted)
        return std::nullopt;
    return answer;
}

void QtPrompts::message(QWidget *parent, const QString &text, Icon icon, const QString &title)
{
    QMessageBox box(toQt(icon), titleOrApplication(title), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // file names and bank texts in a message are shown as written
    run(box);
}

Prompts::Answer QtPrompts::askYesNo(QWidget *parent, const QString &text, Icon icon, const QString &title,
                                    Answer byDefault)
{
    QMessageBox box(toQt(icon), titleOrApplication(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // Yes is the default for every byDefault other than No.
    box.setDefaultButton(byDefault == Answer::No ? QMessageBox::No : QMessageBox::Yes);
    const std::optional<int> answer = run(box);
    if (!answer)
        return Answer::Interrupted;
    // Any result other than Yes, such as the box closed by its title bar, counts as No.
    return *answer == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

std::optional<QString> QtPrompts::input(QWidget *parent, const QString &prompt, const QString &title,
                                        const QString &defaultText)
{
    QInputDialog box(parent);
    box.setWindowTitle(titleOrApplication(title));
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextValue(defaultText);
    // An interrupted box gives no value, which is not Accepted either, so it returns nothing like
    // Cancel.
    if (run(box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

std::optional<QString> QtPrompts::saveFileName(QWidget *parent, const QString &title, const QString &suggestedName,
                                               const QString &filter)
{
    QFileDialog box(parent, titleOrApplication(title), suggestedName, filter);
    box.setAcceptMode(QFileDialog::AcceptSave);
    // Accepted with no file selected also returns nothing.
    if (run(box) != QDialog::Accepted || box.selectedFiles().isEmpty())
        return std::nullopt;
    return box.selectedFiles().constFirst();
}

void QtPrompts::interrupt()
{
    m_interrupted = true;
    // The guarded pointers skip boxes already destroyed; rejecting each makes its exec() return.
    for (const QPointer<QDialog> &box : std::as_const(m_open)) {
        if (box)
            box->reject();
    }
}
