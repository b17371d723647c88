#include "gui/kit/ChoiceGrid.h"

#include "core/exam/QuestionRules.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/BoundWidgets.h"
#include "gui/kit/QuestionTextBox.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTextEdit>

namespace {

// Option rule: selecting option n (by a click, the keyboard, a screen reader
// or code) ticks check n and clears the other three, in the order 1..4.
void connectOptionRule(const AnswerBoxes &boxes)
{
    for (int n = 0; n < 4; ++n) {
        QObject::connect(boxes.options[n], &QAbstractButton::toggled, boxes.options[n], [boxes, n](bool selected) {
            if (!selected)
                return;
            for (int k = 0; k < 4; ++k)
                boxes.checks[k]->setChecked(k == n);
        });
    }
}

// Shows option buttons for a single-answer question, the option of a ticked
// check selected (of several ticks, the last; with the option rule connected,
// the first, whose selection clears the others); check boxes for any other
// type. Hidden options keep their state.
void applyAnswerLayout(const QString &questionType, const AnswerBoxes &boxes)
{
    const bool single = questions::isSingleAnswer(questionType);
    if (single) {
        // All clear first (an exclusive group cannot clear its last option),
        // then select in order 1..4 as clicks would: in one group the last
        // ticked choice stays selected, and where the option rule is connected
        // the first selection clears the other ticks.
        for (QRadioButton *option : boxes.options) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        for (int n = 0; n < 4; ++n) {
            if (boxes.checks[n]->isChecked())
                boxes.options[n]->setChecked(true);
        }
    }
    for (int n = 0; n < 4; ++n) {
        boxes.checks[n]->setVisible(!single);
        boxes.options[n]->setVisible(single);
    }
}

} // namespace

ChoiceGrid::ChoiceGrid(const Design &design, BoundWidgets &shown, QWidget *window)
    : m_use(design.use)
    , m_shown(shown)
    , m_markField(design.marks.field)
{
    if (design.columnSpacing >= 0)
        setHorizontalSpacing(design.columnSpacing);
    int row = 0;
    const bool headed = design.marks.heading || (design.rightMarks && design.rightMarks->heading);
    if (headed) {
        if (design.marks.heading)
            addWidget(design.marks.heading, row, 0);
        if (design.rightMarks && design.rightMarks->heading)
            addWidget(design.rightMarks->heading, row, 2);
        ++row;
    }
    auto alignment = [](const Marks &marks) { return marks.heading ? Qt::AlignTop | Qt::AlignHCenter : Qt::AlignTop; };

    for (int n = 0; n < 4; ++n, ++row) {
        const QString answerField = QStringLiteral("answer%1").arg(n + 1);
        if (design.options) {
            auto *option = new QRadioButton(window);
            option->setObjectName(QStringLiteral("Option%1").arg(n + 1));
            option->setAccessibleName(design.marks.accessibleName.arg(n + 1));
            if (m_use == Use::ShowingKey)
                option->setFocusPolicy(Qt::NoFocus);
            shown.bindDescription(option, answerField);
            if (m_use == Use::ShowingKey)
                connect(option, &QRadioButton::toggled, this, [this] {
                    if (!m_layingOut)
                        applyLayout();
                });
            m_boxes.options[n] = option;
            addWidget(option, row, 0, alignment(design.marks));
        }
        m_boxes.checks[n] = markBox(design.marks, n + 1, shown, window);
        addWidget(m_boxes.checks[n], row, 0, alignment(design.marks));

        QTextEdit *answer =
            questionTextBox(window, QString::fromLatin1(design.answerNames[n]), QStringLiteral("Answer %1").arg(n + 1));
        answer->setFont(appstyle::courierFont());
        if (m_use == Use::Answering)
            answer->setFocusPolicy(Qt::NoFocus);
        shown.bind(answer, answerField);
        m_answers[n] = answer;
        addWidget(answer, row, 1);

        if (const std::optional<Marks> &right = design.rightMarks)
            addWidget(markBox(*right, n + 1, shown, window), row, 2, alignment(*right));
    }
    setColumnStretch(1, 1);
    if (design.options && m_use == Use::Answering)
        connectOptionRule(m_boxes);
    if (design.strikes) {
        for (int n = 0; n < 4; ++n)
            connectStrikes(n, window);
    }
}

// A right-click on any part of the row, or Ctrl and the row's number, toggles
// its strike-out; ticking a struck choice takes the strike off.
void ChoiceGrid::connectStrikes(int row, QWidget *window)
{
    const auto toggle = [this, row] { emit strikeRequested(m_slots[row], !m_struck[row]); };
    const QString tip =
        QStringLiteral("Ctrl+%1 or a right-click strikes out this choice, or brings it back").arg(row + 1);
    QList<QWidget *> parts{m_boxes.checks[row], m_answers[row]};
    if (m_boxes.options[row])
        parts << m_boxes.options[row];
    for (QWidget *part : parts) {
        part->setToolTip(tip);
        part->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(part, &QWidget::customContextMenuRequested, this, toggle);
        if (auto *button = qobject_cast<QAbstractButton *>(part))
            connect(button, &QAbstractButton::clicked, this, [this, row](bool ticked) {
                if (ticked && m_struck[row])
                    emit strikeRequested(m_slots[row], false);
            });
    }
    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + row)), window);
    shortcut->setObjectName(QStringLiteral("shortcutStrike%1").arg(row + 1));
    connect(shortcut, &QShortcut::activated, this, toggle);
}

void ChoiceGrid::showStruck(const std::array<bool, 4> &bySlot)
{
    static const QString prefix = QStringLiteral("struck out, ");
    for (int n = 0; n < 4; ++n) {
        const bool struck = bySlot[m_slots[n] - 1];
        // Most moves strike nothing: the font and colour change only with the strike.
        if (struck != m_struck[n]) {
            m_struck[n] = struck;
            QFont font = m_answers[n]->font();
            font.setStrikeOut(struck);
            m_answers[n]->setFont(font);
            // Dimmed, yet still readable: a strike can be a mistake.
            appstyle::setColour(m_answers[n], QPalette::Text, struck ? appstyle::kStruckText : QColor(Qt::black));
        }
        // Every move: the bound widgets write the descriptions afresh.
        QList<QWidget *> described{m_boxes.checks[n]};
        if (m_boxes.options[n])
            described << m_boxes.options[n];
        for (QWidget *box : described) {
            QString text = box->accessibleDescription();
            if (text.startsWith(prefix))
                text = text.mid(prefix.size());
            box->setAccessibleDescription(struck ? prefix + text : text);
        }
    }
}

// A box that shows a mark of the row, read with its answer. A box that only
// shows a stored key is no tab stop: its answer is.
QAbstractButton *ChoiceGrid::markBox(const Marks &marks, int choice, BoundWidgets &shown, QWidget *window)
{
    auto *box = new QCheckBox(window);
    box->setObjectName(QString::fromLatin1(marks.names[choice - 1]));
    box->setAccessibleName(marks.accessibleName.arg(choice));
    if (m_use == Use::ShowingKey)
        box->setFocusPolicy(Qt::NoFocus);
    shown.bind(box, marks.field.arg(choice));
    shown.bindDescription(box, QStringLiteral("answer%1").arg(choice));
    return box;
}

QList<QWidget *> ChoiceGrid::tabStops() const
{
    QList<QWidget *> stops;
    for (int n = 0; n < 4; ++n) {
        if (m_use == Use::ShowingKey)
            stops << m_answers[n];
        else if (m_boxes.options[n])
            stops << m_boxes.options[n] << m_boxes.checks[n];
        else
            stops << m_boxes.checks[n];
    }
    return stops;
}

void ChoiceGrid::showLayoutOf(const QString &questionType)
{
    Q_ASSERT(m_boxes.options[0]);
    m_questionType = questionType;
    applyLayout();
}

void ChoiceGrid::showOrder(const std::array<int, 4> &order)
{
    if (order == m_slots)
        return;
    m_slots = order;
    for (int n = 0; n < 4; ++n) {
        const QString answer = QStringLiteral("answer%1").arg(order[n]);
        m_shown.rebind(m_answers[n], answer);
        m_shown.rebind(m_boxes.checks[n], m_markField.arg(order[n]));
        m_shown.rebind(m_boxes.checks[n], answer, true);
        if (m_boxes.options[n])
            m_shown.rebind(m_boxes.options[n], answer, true);
    }
}

void ChoiceGrid::setLocked(bool locked)
{
    for (int n = 0; n < 4; ++n) {
        m_boxes.checks[n]->setEnabled(!locked);
        if (m_boxes.options[n])
            m_boxes.options[n]->setEnabled(!locked);
    }
}

// Runs again after any change to an option button showing a key, so a click
// on one shows the key's choice again.
void ChoiceGrid::applyLayout()
{
    const QScopedValueRollback guard(m_layingOut, true);
    applyAnswerLayout(m_questionType, m_boxes);
}
