#pragma once

#include "core/exam/History.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

// frmProgress: the candidate's history, from the attempts it is given (newest
// first). The scores of each exam (best, last, average) with Practise Missed
// Questions for the exam picked among them, a chart of each exam's scores over
// its attempts against the pass mark, and the table of every attempt, which
// is the chart's text for a screen reader. Attempts in study mode are
// practice: listed apart, below, and left out of the scores and the chart.
// A second tab lists the questions answered wrongly most often.
// Return goes back to the main window.
class ProgressWindow final : public QWidget
{
    Q_OBJECT

public:
    // mostOftenWrong: the questions answered wrongly most often, for the Questions tab.
    explicit ProgressWindow(const QList<Attempt> &newestFirst, const QList<QuestionRecord> &mostOftenWrong = {});

    // The exam picked in the scores by exam; 0 when there is none.
    int selectedExam() const;

    void practiseMissedQuestions();
    void returnToMain();

signals:
    // Practise Missed Questions, for the exam picked.
    void practiseRequested(int exam);
    // Return: the main window in this one's place.
    void returnRequested();

protected:
    // Closing by the frame is Return.
    void closeEvent(QCloseEvent *event) override;

private:
    QTableWidget *makeStatisticsTable(const QList<ExamStatistics> &statistics);
    QTableWidget *makeAttemptsTable(const QList<Attempt> &newestFirst, const char *name, bool withOptions);
    QWidget *makeQuestionsTab(const QList<QuestionRecord> &mostOftenWrong);

    QTableWidget *m_statistics = nullptr;
};

// "Varnex Exam #2".
QString examTitle(int exam);
