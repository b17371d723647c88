#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The notice's text: "You will have 60 questions and have to answer in 90
// minutes or less. ", with the questions and time of the exam begun; without
// a time (an untimed exam) "You will have 30 questions and no time limit. ".
QString startNoticeText(int questions, std::optional<qint64> seconds);

// Dialog: tells the candidate the size and time of the exam. OK asks for
// the timed exam to start; Cancel asks to go back to the main window. Neither
// button is pressed by Enter or Esc.
class StartNotice final : public QWidget
{
    Q_OBJECT

public:
    // What the notice announces: the questions and the time of the exam begun.
    struct ExamSize {
        int questions;
        qint64 seconds;
        bool untimed = false;
        bool shaped = false; // by the options or the questions missed before: not the fixed exam
    };

    // The size is asked for at every showing: the exam begun may have changed.
    explicit StartNotice(std::function<ExamSize()> examSize);

signals:
    void startAccepted();
    void startCancelled();

protected:
    // The notice tells the size of the exam begun: a full exam, or one on the questions missed before.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ok();
    void cancel();

    std::function<ExamSize()> m_examSize;
    QLabel *m_notice;
};
