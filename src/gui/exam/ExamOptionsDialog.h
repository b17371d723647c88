#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QDialog>

struct ExamOptions;
class QCheckBox;
class QComboBox;
class QSpinBox;
class UserSettings;

// frmOptions, "Exam Options": how the exams started from now on are shaped
// (the number of questions, the time limit or none, extra time, shuffled
// choices, study mode, a hidden clock), whether End Exam shows the
// review screen while questions are open, and high contrast, which every
// window shows at once. OK keeps them in the user's
// settings; Cancel leaves them as they were; Restore Defaults shows the
// fixed exam's, kept at OK.
class ExamOptionsDialog final : public QDialog, public LoadableWindow
{
    Q_OBJECT

public:
    explicit ExamOptionsDialog(UserSettings &settings, QWidget *parent = nullptr);

    // Shows the options stored.
    bool load() override;

    void restoreDefaults();

private:
    void showOptions(const ExamOptions &options);
    ExamOptions shown() const;
    void scaleTime(int questions);
    void showTimeControls();
    void keep();

    UserSettings &m_settings;
    QSpinBox *m_questions;
    QSpinBox *m_minutes;
    QCheckBox *m_untimed;
    QComboBox *m_extraTime;
    QCheckBox *m_shuffle;
    QCheckBox *m_studyMode;
    QCheckBox *m_hideClock;
    QCheckBox *m_reviewScreen;
    QCheckBox *m_highContrast;
    bool m_minutesSet = false; // the candidate changed the limit: it no longer follows the count
    bool m_showing = false;
};
