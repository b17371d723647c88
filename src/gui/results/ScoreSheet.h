#pragma once

#include "core/exam/Scoring.h"
#include "gui/kit/WindowDirectory.h"

#include <QWidget>

class ExamSession;
class QLabel;
struct Platform;

// Form3, the score sheet that closes a timed exam. Its load step, run once
// when the exam ends, counts the session's questions answered wrongly and shows the candidate's name, the date and time the exam ended,
// the exam title, the pass mark, the score, the questions right, the time used,
// the verdict and the scores by objective. It prints itself or saves its page as PDF,
// leads to the exam's wrong-answer window, and on Exit clears the exam's marks
// and goes back to the main window.
class ScoreSheet final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    ScoreSheet(ExamSession &session, Platform &platform);

    // Always true: the sheet stays on screen even when the count fails.
    bool load() override;

signals:
    // View Answers: the exam's wrong-answer window.
    void wrongAnswersRequested();
    // Exit: the exam's marks cleared and its windows ended, this one
    // included; the sheet stays when the marks cannot be cleared.
    void exitRequested();

protected:
    // Closing the sheet by its frame runs Exit.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();

    void showObjectiveScores(const QList<scoring::ObjectiveScore> &scores);

    void print();
    void saveAsPdf();
    void viewAnswers();
    void exitToMain();

    ExamSession &m_session;
    Platform &m_platform;

    QLabel *m_candidateName = nullptr;
    QLabel *m_examDate = nullptr;
    QLabel *m_examTime = nullptr;
    QLabel *m_examTitle = nullptr;
    QLabel *m_passScore = nullptr;
    QLabel *m_scoreObtained = nullptr;
    QLabel *m_verdict = nullptr;
    QLabel *m_options = nullptr;
    QLabel *m_rightCount = nullptr;
    QLabel *m_timeUsed = nullptr;
    QWidget *m_objectives = nullptr;
};
