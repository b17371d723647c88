#pragma once

#include "core/exam/ExamOptions.h"

#include <memory>

#include <QSettings>

// The user's options, kept with Qt's per-user settings (application
// "Corvantis"): the exam options, the review screen, the size of the
// question texts and high contrast, remembered from one run to the next.
// Without a settings store (the tests) they are kept for the run only.
class UserSettings
{
public:
    explicit UserSettings(std::unique_ptr<QSettings> store = {});
    ~UserSettings();

    // The user's settings of the program.
    static std::unique_ptr<QSettings> userStore();

    // The options stored, kept in range; the default when none are.
    ExamOptions examOptions() const;
    void setExamOptions(const ExamOptions &options);

    // End Exam shows the review screen while questions are open; off by default.
    bool reviewScreen() const { return m_reviewScreen; }
    void setReviewScreen(bool shown);

    // The size of the question windows' texts, in percent; 100 by default.
    int textSizePercent() const { return m_textSizePercent; }
    void setTextSizePercent(int percent);

    // Every window black with white text; off by default.
    bool highContrast() const { return m_highContrast; }
    void setHighContrast(bool on);

private:
    void keep(const char *key, const QVariant &value);

    std::unique_ptr<QSettings> m_store;
    ExamOptions m_options;
    bool m_reviewScreen = false;
    int m_textSizePercent = 100;
    bool m_highContrast = false;
};
