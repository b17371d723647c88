/*
 * Shows the start notice with the exam's question count and time, and turns its buttons and the
 * frame's close into startAccepted or startCancelled. The text is set twice. In the constructor it
 * comes from the fixed exam's constants. At every showing it comes from the examSize callback, so
 * the figures shown are those of the exam begun at that moment.
 */
#include "gui/exam/StartNotice.h"

#include "core/exam/ExamRules.h"
#include "gui/kit/AppStyle.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

QString startNoticeText(int questions, std::optional<qint64> limit)
{
    // Only a count of exactly 1 is singular; 0 and every other count use the plural.
    const QString count = questions == 1 ? QStringLiteral("1 question") : QStringLiteral("%1 questions").arg(questions);
    if (!limit)
        return QStringLiteral("You will have %1 and no time limit. ").arg(count);
    const qint64 seconds = *limit;
    // Example: 5430 seconds gives 90 minutes, and since 5430 % 60 is 30 the time reads "90 minutes
    // and 30 seconds". 90 seconds reads "1 minute and 30 seconds", and 30 seconds reads "0 minutes
    // and 30 seconds".
    const qint64 minutes = seconds / 60;
    QString time = minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
    if (seconds % 60 != 0)
        time += QStringLiteral(" and %1 seconds").arg(seconds % 60);
    return QStringLiteral("You will have %1 and have to answer in %2 or less. ").arg(count, time);
}

StartNotice::StartNotice(std::function<ExamSize()> examSize)
    // A plain window, not a QDialog: a dialog would take Esc as Cancel.
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
                           | Qt::MSWindowsFixedSizeDialogHint)
    , m_examSize(std::move(examSize))
    , m_notice(new QLabel(startNoticeText(kExamQuestions, qint64(kExamMinutes) * 60), this))
{
    setObjectName(QStringLiteral("Dialog"));
    setWindowTitle(QStringLiteral("Please Note..."));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kFormGrey);

    m_notice->setObjectName(QStringLiteral("Label1"));
    m_notice->setFont(appstyle::formFont(true));
    m_notice->setWordWrap(true);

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
    layout->addWidget(m_notice, 1);
    layout->addLayout(buttons);
    setFixedSize(420, 130);
    appstyle::centre(this);
}

void StartNotice::showEvent(QShowEvent *event)
{
    const ExamSize size = m_examSize();
    // An untimed exam passes no time, which gives the no-time-limit text, and its seconds are not
    // used. The text is replaced before the base showEvent runs, so the window already carries it
    // when it appears.
    m_notice->setText(startNoticeText(size.questions, size.untimed ? std::nullopt : std::optional(size.seconds)));
    QWidget::showEvent(event);
}

void StartNotice::ok()
{
    emit startAccepted();
}

// The start is abandoned and nothing is reset; the notice goes out of sight
// with it, so no window of the abandoned start is left on screen.
void StartNotice::cancel()
{
    emit startCancelled();
}

void StartNotice::closeEvent(QCloseEvent *event)
{
    // The frame's close counts as Cancel, and the window is not closed here; what happens next is
    // left to the receiver of startCancelled.
    event->ignore();
    cancel();
}
