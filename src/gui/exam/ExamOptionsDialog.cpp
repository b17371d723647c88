/*
 * Edits the exam options in an application-modal dialog. load fills the controls from the stored
 * settings, and restoreDefaults fills them from a default ExamOptions. OK runs keep, which writes
 * the controls back to the settings and applies high contrast at once; Cancel rejects without
 * writing anything. The time limit follows the question count through scaledMinutes until the
 * candidate edits the minutes. m_showing marks the controls' own programmatic changes, so those
 * neither count as the candidate's edits nor rescale the limit. Ticking No time limit disables the
 * minutes and the extra time.
 */
#include "gui/exam/ExamOptionsDialog.h"

#include "core/exam/ExamOptions.h"
#include "core/platform/UserSettings.h"
#include "gui/kit/AppStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>

ExamOptionsDialog::ExamOptionsDialog(UserSettings &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_questions(new QSpinBox(this))
    , m_minutes(new QSpinBox(this))
    , m_untimed(new QCheckBox(QStringLiteral("&No time limit"), this))
    , m_extraTime(new QComboBox(this))
    , m_shuffle(new QCheckBox(QStringLiteral("&Shuffle the choices"), this))
    , m_studyMode(new QCheckBox(QStringLiteral("Stud&y mode: show whether each answer is right"), this))
    , m_hideClock(new QCheckBox(QStringLiteral("Hide the c&lock"), this))
    , m_reviewScreen(new QCheckBox(QStringLiteral("Re&view screen at End Exam"), this))
    , m_highContrast(new QCheckBox(QStringLiteral("High contrast"), this))
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Exam Options"));
    setFont(appstyle::formFont());
    setWindowModality(Qt::ApplicationModal);

    m_questions->setObjectName(QStringLiteral("spnQuestions"));
    // QSpinBox clamps any value set outside this range, whether loaded or typed.
    m_questions->setRange(kFewestQuestions, kExamQuestions);
    m_minutes->setObjectName(QStringLiteral("spnMinutes"));
    // The limit runs from 1 minute up to 24 * 60 = 1440 minutes, one day.
    m_minutes->setRange(1, 24 * 60);
    m_untimed->setObjectName(QStringLiteral("chkNoTimeLimit"));
    m_extraTime->setObjectName(QStringLiteral("cboExtraTime"));
    // Each percent is stored as the item's data, which shown() reads back. Its text is only the
    // label: 0 reads "None", and 25 would read "25 %".
    for (const int percent : kExtraTimePercents)
        m_extraTime->addItem(percent == 0 ? QStringLiteral("None") : QStringLiteral("%1 %").arg(percent), percent);
    m_shuffle->setObjectName(QStringLiteral("chkShuffle"));
    m_studyMode->setObjectName(QStringLiteral("chkStudyMode"));
    m_hideClock->setObjectName(QStringLiteral("chkHideClock"));
    m_hideClock->setAccessibleDescription(
        QStringLiteral("The clock still shows with the warnings 10 minutes and 1 minute before the end"));
    m_reviewScreen->setObjectName(QStringLiteral("chkReviewScreen"));
    m_reviewScreen->setAccessibleDescription(
        QStringLiteral("While questions are open, End Exam lists every question with its state first"));
    m_highContrast->setObjectName(QStringLiteral("chkHighContrast"));
    // Alt+H reaches it, told by its tip and description rather than an underlined letter.
    m_highContrast->setShortcut(QKeySequence(Qt::ALT | Qt::Key_H));
    m_highContrast->setToolTip(QStringLiteral("Alt+H"));
    m_highContrast->setAccessibleDescription(
        QStringLiteral("Alt+H: every window black, its texts white, the focus frame and the marks yellow"));

    connect(m_questions, &QSpinBox::valueChanged, this, &ExamOptionsDialog::scaleTime);
    // scaleTime sets m_showing around its own change, so only the candidate's edits reach this
    // line and mark the limit as set.
    connect(m_minutes, &QSpinBox::valueChanged, this, [this] {
        if (!m_showing)
            m_minutesSet = true;
    });
    connect(m_untimed, &QCheckBox::toggled, this, &ExamOptionsDialog::showTimeControls);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Number of &questions"), m_questions);
    form->addRow(QStringLiteral("&Time limit (minutes)"), m_minutes);
    form->addRow(QString(), m_untimed);
    form->addRow(QStringLiteral("&Extra time"), m_extraTime);
    form->addRow(QString(), m_shuffle);
    form->addRow(QString(), m_studyMode);
    form->addRow(QString(), m_hideClock);
    form->addRow(QString(), m_reviewScreen);
    form->addRow(QString(), m_highContrast);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    QPushButton *defaults = buttons->addButton(QStringLiteral("&Restore Defaults"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("cmdRestoreDefaults"));
    connect(defaults, &QPushButton::clicked, this, &ExamOptionsDialog::restoreDefaults);
    // OK goes to keep rather than straight to accept, so the settings are written before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &ExamOptionsDialog::keep);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

bool ExamOptionsDialog::load()
{
    showOptions(m_settings.examOptions());
    m_reviewScreen->setChecked(m_settings.reviewScreen());
    m_highContrast->setChecked(m_settings.highContrast());
    m_questions->setFocus();
    // Always succeeds.
    return true;
}

void ExamOptionsDialog::restoreDefaults()
{
    // Only the controls change here; the settings stay as they were until OK, and Cancel discards
    // the defaults.
    showOptions(ExamOptions{});
}

void ExamOptionsDialog::showOptions(const ExamOptions &options)
{
    {
        // The rollback sets m_showing for this block and restores its earlier value when the block
        // ends. Inside the block, the minutes change does not set m_minutesSet, and the count
        // change does not rescale the loaded limit.
        const QScopedValueRollback quiet(m_showing, true);
        m_questions->setValue(options.questions);
        m_minutes->setValue(options.minutes);
        m_untimed->setChecked(options.untimed);
        // findData returns -1 for a percent that is not in the list, and max turns that into 0,
        // the first item.
        m_extraTime->setCurrentIndex(std::max(m_extraTime->findData(options.extraTimePercent), 0));
        m_shuffle->setChecked(options.shuffle);
        m_studyMode->setChecked(options.studyMode);
        m_hideClock->setChecked(options.hideClock);
    }
    // This is worked out from the values, because the block above suppressed the flag. A stored
    // limit equal to scaledMinutes of the stored count keeps following the count; any other value
    // counts as the candidate's own.
    m_minutesSet = options.minutes != examoptions::scaledMinutes(options.questions);
    // This is called directly because setChecked emits toggled only when the state changes, and
    // the enabled state must still match a box that kept its state.
    showTimeControls();
}

ExamOptions ExamOptionsDialog::shown() const
{
    // The extra time comes from the item's data, not from its text.
    return ExamOptions{.questions = m_questions->value(),
                       .minutes = m_minutes->value(),
                       .untimed = m_untimed->isChecked(),
                       .extraTimePercent = m_extraTime->currentData().toInt(),
                       .shuffle = m_shuffle->isChecked(),
                       .studyMode = m_studyMode->isChecked(),
                       .hideClock = m_hideClock->isChecked()};
}

// The limit follows the count, 90 seconds a question, until the candidate sets one.
void ExamOptionsDialog::scaleTime(int questions)
{
    // While showing, the loaded limit must stay as loaded. Once the candidate has set a limit, the
    // count no longer changes it.
    if (m_showing || m_minutesSet)
        return;
    // This keeps the change made here from looking like the candidate's edit to the minutes
    // handler.
    const QScopedValueRollback quiet(m_showing, true);
    m_minutes->setValue(examoptions::scaledMinutes(questions));
}

// Without a limit there is no time to set or to extend.
void ExamOptionsDialog::showTimeControls()
{
    m_minutes->setEnabled(!m_untimed->isChecked());
    m_extraTime->setEnabled(!m_untimed->isChecked());
}

void ExamOptionsDialog::keep()
{
    m_settings.setExamOptions(shown());
    m_settings.setReviewScreen(m_reviewScreen->isChecked());
    m_settings.setHighContrast(m_highContrast->isChecked());
    // High contrast is applied at once, as well as stored.
    appstyle::setHighContrast(m_highContrast->isChecked());
    // The dialog is accepted last, after all three settings are stored.
    accept();
}
