#pragma once

#include "core/exam/History.h"

#include <QList>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

// frmProgress: the candidate's history, from the attempts it is given (newest
// first). The scores of each exam (best, last, average) with Practise Missed
// Questions for the exam picked among them, a chart of each exam's scores over
// its attempts against the pass mark, and the table of every attempt, which
// is the chart's text for a screen reader. Attempts in study mode are
// practice: listed apart, below, and left out of the scores and the chart.
// Under the scores, a candidate's study schedule and objectives, when there
// is something to show. A second tab lists the questions answered wrongly
// most often. Return goes back to the main window.
class ProgressWindow final : public QWidget
{
    Q_OBJECT

public:
    // The questions of an exam due today.
    struct ExamDue {
        int exam = 0;
        int questions = 0;
    };

    // mostOftenWrong: the questions answered wrongly most often, for the Questions tab.
    explicit ProgressWindow(const QList<Attempt> &newestFirst, const QList<QuestionRecord> &mostOftenWrong = {});

    // The candidate's questions due today, an exam a line ("Varnex Exam #1:
    // 12 questions are due today"), and Study Due Questions for the exam
    // picked in the scores. Nothing when none is due.
    void showDueQuestions(const QString &candidate, const QList<ExamDue> &due);
    // The candidate's objectives over their attempts, an exam a table
    // "Objective | Latest | Average" weakest first, naming the weakest.
    void showObjectiveTrends(const QString &candidate, const QList<ExamObjectiveTrends> &trends);

    // The exam picked in the scores by exam; 0 when there is none.
    int selectedExam() const;

    void practiseMissedQuestions();
    void studyDueQuestions();
    void returnToMain();

signals:
    // Practise Missed Questions, for the exam picked.
    void practiseRequested(int exam);
    // Study Due Questions, for the exam picked and the candidate whose schedule is shown.
    void studyDueRequested(int exam, const QString &candidate);
    // Return: the main window in this one's place.
    void returnRequested();

protected:
    // Closing by the frame is Return.
    void closeEvent(QCloseEvent *event) override;

private:
    QTableWidget *makeStatisticsTable(const QList<ExamStatistics> &statistics);
    QTableWidget *makeAttemptsTable(const QList<Attempt> &newestFirst, const char *name, bool withOptions);
    QWidget *makeQuestionsTab(const QList<QuestionRecord> &mostOftenWrong = {});

    QTableWidget *m_statistics = nullptr;
    QHBoxLayout *m_sections = nullptr; // the study schedule and the objectives, under the scores
    QString m_candidate;               // whose study schedule is shown
};

// "Varnex Exam #2".
QString examTitle(int exam);
