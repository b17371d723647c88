/*
 * Lists every question of the exam with its answered state and its review mark, and turns the
 * user's choice into a signal. A set button or a row gives reviewRequested with a ReviewSet, End
 * Exam gives endRequested once any open questions are confirmed, and closing the frame gives
 * returnRequested. The session is read in the constructor, both for the rows and for which set
 * buttons are enabled, so the screen shows the session as it stood when it was built.
 */
#include "gui/exam/ReviewScreen.h"

#include "core/exam/ExamSession.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/TextSize.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

ReviewScreen::ReviewScreen(ExamSession &session, Platform &platform, TextSize &textSize)
    : m_session(session)
    , m_platform(platform)
    , m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("frmReviewScreen"));
    setWindowTitle(QStringLiteral("Review"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);

    auto *heading = new QLabel(QStringLiteral("&Questions of the exam"), this);
    heading->setObjectName(QStringLiteral("lblReviewList"));
    heading->setFont(appstyle::formFont(true, 12));
    // Alt+Q, from the heading's mnemonic, puts the focus on the list.
    heading->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("lstReview"));
    m_list->setAccessibleName(QStringLiteral("Questions of the exam"));
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({QStringLiteral("Question"), QStringLiteral("State"), QStringLiteral("Review")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    // Each column is as wide as its widest entry; the last one, Review, also takes whatever width
    // is left.
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    // Enter or a double-click on a row.
    connect(m_list, &QTreeWidget::itemActivated, this, &ReviewScreen::reviewRow);

    auto *buttons = new QHBoxLayout;
    auto addButton = [this, buttons](const char *name, const QString &caption) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        return button;
    };
    const struct {
        const char *name;
        const char *caption;
        ReviewSet::Kind kind;
    } sets[] = {{"cmdReviewAll", "Review &All", ReviewSet::Kind::All},
                {"cmdReviewUnanswered", "Review &Unanswered", ReviewSet::Kind::Unanswered},
                {"cmdReviewMarked", "Review &Marked", ReviewSet::Kind::Marked}};
    for (const auto &set : sets) {
        QPushButton *button = addButton(set.name, QString::fromLatin1(set.caption));
        button->setEnabled(!ReviewSet(m_session, set.kind).isEmpty()); // nothing to step through
        // The kind is captured by value, so each button asks for its own set rather than the
        // loop's last one.
        connect(button, &QPushButton::clicked, this, [this, kind = set.kind] { review(kind); });
    }
    buttons->addStretch();
    // End Exam is added after the stretch, so it stands at the right end of the row, apart from
    // the three set buttons.
    connect(addButton("cmdEndExam", QStringLiteral("&End Exam")), &QPushButton::clicked, this, &ReviewScreen::endExam);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    fillList();
    textSize.follow(this, {m_list});
}

// One row a question, in the exam's order; the question on screen is the current row.
void ReviewScreen::fillList()
{
    for (int position = 0; position < m_session.questionCount(); ++position) {
        auto *row = new QTreeWidgetItem(m_list);
        // Rows are numbered from 1, so position 0 is shown as Question 1.
        row->setText(0, QStringLiteral("Question %1").arg(position + 1));
        row->setText(1, m_session.isAnswered(position) ? QStringLiteral("Answered") : QStringLiteral("Not answered"));
        if (m_session.isMarkedForReview(position))
            row->setText(2, QStringLiteral("Marked for review"));
    }
    // The row at the session's position is current, so Enter reviews the question on screen at
    // once.
    m_list->setCurrentItem(m_list->topLevelItem(m_session.position()));
    m_list->setFocus();
}

QString ReviewScreen::openQuestionsText(const ExamSession &session)
{
    // Example: with 2 unanswered questions and 1 marked, the text is "You have 2 unanswered
    // questions and 1 question marked for review. Do you want to end the exam now?"; a count of 1
    // takes the singular wording.
    const int unanswered = session.unansweredCount();
    const int marked = session.markedForReviewCount();
    QStringList parts;
    if (unanswered > 0)
        parts.append(unanswered == 1 ? QStringLiteral("1 unanswered question")
                                     : QStringLiteral("%1 unanswered questions").arg(unanswered));
    if (marked > 0)
        parts.append(marked == 1 ? QStringLiteral("1 question marked for review")
                                 : QStringLiteral("%1 questions marked for review").arg(marked));
    // With nothing unanswered and nothing marked, the text is empty, and endExam takes that as
    // leave to end without asking.
    if (parts.isEmpty())
        return {};
    return QStringLiteral("You have %1. Do you want to end the exam now?").arg(parts.join(QStringLiteral(" and ")));
}

// No is the default, as on the exam window; No leaves the list on screen.
void ReviewScreen::endExam()
{
    // The prompt appears only when questions are open; any answer other than Yes returns without
    // emitting anything.
    if (const QString open = openQuestionsText(m_session);
        !open.isEmpty()
        && m_platform.prompts.askYesNo(this, open, Prompts::Icon::Question, {}, Prompts::Answer::No)
               != Prompts::Answer::Yes)
        return;
    emit endRequested();
}

void ReviewScreen::review(ReviewSet::Kind kind)
{
    emit reviewRequested(ReviewSet(m_session, kind));
}

// A row's question, with Next and Previous stepping through all questions from it.
void ReviewScreen::reviewRow(QTreeWidgetItem *row)
{
    // The row's index equals the question's position, because fillList adds one row per position,
    // in order.
    ReviewSet all(m_session, ReviewSet::Kind::All);
    all.moveTo(m_list->indexOfTopLevelItem(row));
    emit reviewRequested(all);
}

// The exam window is hidden behind the list: the frame's close goes back to it.
void ReviewScreen::closeEvent(QCloseEvent *event)
{
    // Ignoring the close keeps this window from closing; the receiver of returnRequested decides
    // what is shown next.
    event->ignore();
    emit returnRequested();
}
