#pragma once

#include "gui/platform/Prompts.h"

// Prompts shown with QMessageBox and QInputDialog.
class QtPrompts final : public Prompts
{
public:
    void message(QWidget *parent, const QString &text, Icon icon, const QString &title) override;
    Answer askYesNo(QWidget *parent, const QString &text, Icon icon, const QString &title, Answer byDefault) override;
    QString input(QWidget *parent, const QString &prompt, const QString &title, const QString &defaultText) override;
};
