#pragma once

#include <QListView>

class ExamSession;

// The drawn questions of an exam at a glance: one cell per question, in the
// order drawn, numbered as the exam numbers them. A cell shows by sign as well
// as by colour whether its question is answered (filled, with a tick), marked
// for review (a flag) and on screen (a thick frame). A click, or Enter or
// Space on the focused cell, chooses that question; the arrow keys move
// between cells. Assistive technology reads a cell as "Question n" with the
// description "answered" or "not answered", and ", marked for review".
class QuestionOverview final : public QListView
{
    Q_OBJECT

public:
    explicit QuestionOverview(ExamSession &session, QWidget *parent = nullptr);

    // The question on screen, by position; the keyboard's cell follows it.
    void showOnScreen(int position);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void questionChosen(int position);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowsFor(int width) const;
    int heightFor(int rows) const;
};
