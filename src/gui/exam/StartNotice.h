#pragma once

#include <QWidget>

class ExamFlow;
class QLabel;

// The notice's text: "You will have 60 questions and have to answer in 90
// minutes or less. ", with the questions and time of the exam begun.
QString startNoticeText(int questions, qint64 seconds);

// Dialog: tells the candidate the size and time of the exam. OK opens the
// exam window for a timed exam; Cancel goes back to the main window. Neither
// button is pressed by Enter or Esc.
class StartNotice final : public QWidget
{
    Q_OBJECT

public:
    explicit StartNotice(ExamFlow &flow);

protected:
    // The notice tells the size of the exam begun: a full exam, or one on the questions missed before.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ok();
    void cancel();

    ExamFlow &m_flow;
    QLabel *m_notice;
};
