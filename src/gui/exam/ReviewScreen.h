#pragma once

#include "core/exam/ReviewSet.h"

#include <QWidget>

class ExamSession;
class QTreeWidget;
class QTreeWidgetItem;
class TextSize;
struct Platform;

// frmReviewScreen, "Review": End Exam's stop before the end while questions
// are open. Every question of the exam in order with its state and its mark
// for review; Review All, Review Unanswered and Review Marked go back to the
// exam on the first question of that set, a row (double-click or Enter) on
// its question; End Exam asks the question about the open questions and
// ends the exam on Yes. The time runs on behind it.
class ReviewScreen final : public QWidget
{
    Q_OBJECT

public:
    ReviewScreen(ExamSession &session, Platform &platform, TextSize &textSize);

    // The question End Exam and the exam window's frame ask; empty when nothing is open.
    static QString openQuestionsText(const ExamSession &session);

    void endExam();

signals:
    // Back to the exam, stepping through this set from its question on screen.
    void reviewRequested(const ReviewSet &set);
    // End Exam, answered Yes: the exam is over.
    void endRequested();
    // Closed by its frame: back to the exam as it was.
    void returnRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillList();
    void review(ReviewSet::Kind kind);
    void reviewRow(QTreeWidgetItem *row);

    ExamSession &m_session;
    Platform &m_platform;
    QTreeWidget *m_list;
};
