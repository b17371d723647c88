#pragma once

#include <QGridLayout>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class BoundWidgets;
class QAbstractButton;
class QRadioButton;
class QTextEdit;

// The four choices of a question window: an option button and a check box
// per choice, lying on the same spot. The check boxes alone hold the marks.
struct AnswerBoxes {
    std::array<QRadioButton *, 4> options{};
    std::array<QAbstractButton *, 4> checks{};
};

// The four choices of a question window, a row each: the answer's text box
// (bound to answer1..answer4) with a column of mark boxes at its left and,
// where the window asks for one, another at its right. Every mark box and
// option button is read with its answer: the answer is its accessible
// description. The grid is a layout and its controls are the window's own
// children, so focus frames and assistive technology meet them as before.
class ChoiceGrid final : public QGridLayout
{
    Q_OBJECT

public:
    // What the marks are for, which decides the tab stops.
    enum class Use {
        // The candidate ticks the marks: the mark boxes and option buttons
        // are the tab stops, the answers (still readable) are not, and
        // selecting an option ticks its check box alone.
        Answering,
        // The marks only show a stored key: they are no tab stops, the
        // answers are, and a click on an option button shows the key again.
        ShowingKey,
    };

    // One column of mark boxes, a box per choice; by default the key marks
    // of the question windows.
    struct Marks {
        std::array<const char *, 4> names = {"Check1", "Check2", "Check3", "Check4"};
        QString accessibleName = QStringLiteral("Correct choice %1"); // "%1" is the choice's number
        QString field = QStringLiteral("correctanswer%1");            // the bound field
        QWidget *heading = nullptr;                                   // above the column, its boxes centred under it
    };

    struct Design {
        Use use;
        std::array<const char *, 4> answerNames;
        Marks marks;
        // Option buttons (Option1..Option4) on the spot of the marks, shown
        // instead of them for a single-answer question.
        bool options = false;
        std::optional<Marks> rightMarks = std::nullopt;
        int columnSpacing = -1; // the style's
        // The candidate may strike out choices: a right-click on a row, or
        // Ctrl+1..Ctrl+4, asks for it by strikeRequested.
        bool strikes = false;
    };

    ChoiceGrid(const Design &design, BoundWidgets &shown, QWidget *window);

    // The controls of the grid that take the Tab, in their order.
    QList<QWidget *> tabStops() const;

    // Shows the option buttons or the check boxes, as the question type asks.
    void showLayoutOf(const QString &questionType);
    // Shows the answer slots (1..4) in this order from the top, each row's
    // marks bound to its slot, so a mark is stored in the bank's own slot.
    void showOrder(const std::array<int, 4> &order);
    // A locked choice cannot be changed: its marks are shown, not taken.
    void setLocked(bool locked);
    // Draws the choices of these answer slots (index 0..3 for slots 1..4)
    // struck through and dimmed, and says so first in their descriptions.
    void showStruck(const std::array<bool, 4> &bySlot);

signals:
    // A strike-out toggled by the candidate on a row, or taken off by ticking
    // the choice: the answer slot (1..4) and whether it is to be struck.
    void strikeRequested(int slot, bool struck);

private:
    QAbstractButton *markBox(const Marks &marks, int choice, BoundWidgets &shown, QWidget *window);
    void applyLayout();
    void connectStrikes(int row, QWidget *window);

    Use m_use;
    BoundWidgets &m_shown;
    QString m_markField;
    std::array<int, 4> m_slots{1, 2, 3, 4};
    AnswerBoxes m_boxes;
    std::array<QTextEdit *, 4> m_answers{};
    QString m_questionType;
    bool m_layingOut = false;
    std::array<bool, 4> m_struck{}; // by row
};
