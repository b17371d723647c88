#pragma once

#include "gui/platform/Prompts.h"

#include <QList>
#include <QPointer>

class QDialog;

// Prompts shown with QMessageBox, QInputDialog and QFileDialog.
class QtPrompts final : public Prompts
{
public:
    void message(QWidget *parent, const QString &text, Icon icon, const QString &title) override;
    Answer askYesNo(QWidget *parent, const QString &text, Icon icon, const QString &title, Answer byDefault) override;
    std::optional<QString> input(QWidget *parent, const QString &prompt, const QString &title,
                                 const QString &defaultText) override;
    std::optional<QString> saveFileName(QWidget *parent, const QString &title, const QString &suggestedName,
                                        const QString &filter) override;
    void interrupt() override;

private:
    // Runs the box modally unless the program is ending; what exec() returned,
    // nothing when the box was not answered.
    std::optional<int> run(QDialog &box);

    QList<QPointer<QDialog>> m_open; // the boxes on screen, innermost last
    bool m_interrupted = false;
};
