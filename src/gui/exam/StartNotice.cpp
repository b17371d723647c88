#include "gui/exam/StartNotice.h"

#include "core/exam/ExamRules.h"
#include "gui/app/AppStyle.h"
#include "gui/app/ExamFlow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StartNotice::StartNotice(ExamFlow &flow)
    // A plain window, not a QDialog: a dialog would take Esc as Cancel.
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_flow(flow)
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Please Note..."));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kFormGrey);

    auto *notice = new QLabel(QStringLiteral("You will have %1 questions and have to answer in %2 minutes or less. ")
                                  .arg(kExamQuestions)
                                  .arg(kExamMinutes),
                              this);
    notice->setObjectName(QStringLiteral("Label1"));
    notice->setFont(appstyle::formFont(true));
    notice->setWordWrap(true);

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OKButton"));
    auto *cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton *button : {okButton, cancelButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &StartNotice::ok);
    connect(cancelButton, &QPushButton::clicked, this, &StartNotice::cancel);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(notice, 1);
    layout->addLayout(buttons);
    setFixedSize(420, 130);
    appstyle::centre(this);
}

void StartNotice::ok()
{
    m_flow.startExam();
}

// The start is abandoned and nothing is reset; the notice goes out of sight
// with it, so no window of the abandoned start is left on screen.
void StartNotice::cancel()
{
    m_flow.cancelStart();
}

void StartNotice::closeEvent(QCloseEvent *event)
{
    event->ignore();
    cancel();
}
