#include "exam/StartNotice.h"

#include "app/AppStyle.h"
#include "app/SharedGlobals.h"
#include "app/WindowDirectory.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StartNotice::StartNotice(SharedGlobals &globals, WindowDirectory &windows)
    // A plain window, not a QDialog: a dialog would take Esc as Cancel.
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_globals(globals)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Please Note..."));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kFormGrey);

    auto *notice = new QLabel(
        QStringLiteral("You will have %1 questions and have to answer in %2 minutes or less. ")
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
    if (!m_globals.isTimedExam())
        return;
    m_windows.show(WindowId::Exam);
    if (!m_windows.find(WindowId::Exam)) {
        // The exam could not start (its window said why): back to the main window.
        m_windows.hide(WindowId::StartNotice);
        m_windows.close(WindowId::TestInformation);
        m_windows.show(WindowId::Main);
        return;
    }
    m_windows.hide(WindowId::TestInformation);
    m_windows.hide(WindowId::Main);
    m_windows.hide(WindowId::StartNotice);
}

// The start is abandoned and nothing is reset; the notice goes out of sight
// with it, so no window of the abandoned start is left on screen.
void StartNotice::cancel()
{
    m_windows.hide(WindowId::StartNotice);
    m_windows.show(WindowId::Main);
}

void StartNotice::closeEvent(QCloseEvent *event)
{
    event->ignore();
    cancel();
}
