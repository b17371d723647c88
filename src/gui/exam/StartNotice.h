#pragma once

#include <QWidget>

class ExamFlow;

// Dialog: tells the candidate the size and time of the exam. OK opens the
// exam window for a timed exam; Cancel goes back to the main window. Neither
// button is pressed by Enter or Esc.
class StartNotice final : public QWidget
{
    Q_OBJECT

public:
    explicit StartNotice(ExamFlow &flow);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ok();
    void cancel();

    ExamFlow &m_flow;
};
