/*
 * Builds the progress window from a candidate's attempt history. With no attempts it shows a
 * single centred notice; otherwise an Exams tab holds a scores-by-exam table, a chart of the same
 * scores, and tables of scored and practice attempts, and a Questions tab lists the questions most
 * often answered wrong. The row picked in the scores-by-exam table decides which exam the Practise
 * Missed Questions and Study Due Questions buttons ask for; the window only emits requests and
 * starts nothing itself. The study schedule and the objective trends are added after construction
 * into the row held in m_sections. Closing the window becomes a return request.
 */
#include "gui/results/ProgressWindow.h"

#include "core/exam/ExamRules.h"
#include "core/exam/Scoring.h"
#include "core/exam/TickClock.h"
#include "gui/kit/AppStyle.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMap>
#include <QPen>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Point markers are drawn while they can be told apart.
constexpr int kMostMarkedPoints = 40;

// A read-only table picked by whole rows, one at a time, with no row numbers and no wrapped text.
QTableWidget *makeTable(const QStringList &headers, int rows, QWidget *parent)
{
    auto *table = new QTableWidget(rows, int(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false); // Tab goes on to the next control, the arrows move in the table
    table->verticalHeader()->hide();
    table->setWordWrap(false);
    return table;
}

// Every cell is centred vertically whatever its horizontal alignment.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

// Numbers are right-aligned so their digits line up.
QTableWidgetItem *number(const QString &text)
{
    return cell(text, Qt::AlignRight);
}

// Each exam's scores over its attempts, oldest first, with the pass mark
// across them. A picture only: the attempts table holds the same scores.
QChartView *makeScoreChart(const QList<Attempt> &newestFirst, QWidget *parent)
{
    // The history is walked from its end, so each exam's list comes out oldest first; damaged and
    // practice attempts are left out of the chart.
    QMap<int, QList<int>> scores; // by exam, oldest first
    for (auto attempt = newestFirst.crbegin(); attempt != newestFirst.crend(); ++attempt) {
        if (attempt->damage.isEmpty() && !attempt->isPractice())
            scores[attempt->exam].append(attempt->score);
    }
    // The longest exam's count sets the attempt axis; it starts at 1 so an empty map still gives
    // an axis.
    qsizetype most = 1;
    for (const QList<int> &exam : std::as_const(scores))
        most = std::max(most, exam.size());

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The room of a scaled screen goes to the plot: no margins, no padding, no rounded corners.
    chart->setMargins(QMargins(0, 0, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    // Half an attempt and 50 points beyond the first and last values, so the
    // markers of the first attempt and of a full or zero score are drawn
    // whole; the marks stay on whole attempts and scores.
    const qreal lastAttempt = double(std::max<qsizetype>(most, 2));
    auto *attempts = new QValueAxis(chart);
    attempts->setTitleText(QStringLiteral("Attempt"));
    attempts->setLabelFormat(QStringLiteral("%d"));
    attempts->setRange(0.5, lastAttempt + 0.5);
    attempts->setTickType(QValueAxis::TicksDynamic);
    attempts->setTickAnchor(1);
    // For example, 13 attempts give ceil(13 / 6) = 3, marks at 1, 4, 7, 10 and 13; up to 6
    // attempts give a mark on each.
    attempts->setTickInterval(std::ceil(lastAttempt / 6)); // few marks: wide ones are cut short
    auto *points = new QValueAxis(chart);
    points->setTitleText(QStringLiteral("Score"));
    points->setLabelFormat(QStringLiteral("%d"));
    // The score axis reaches 50 points below zero and above a full score, so markers at the ends
    // are drawn whole.
    points->setRange(-50, kFullScore + 50);
    points->setTickType(QValueAxis::TicksDynamic);
    points->setTickAnchor(0);
    points->setTickInterval(500); // labels a scaled screen has the height for, lines every 100
    points->setMinorTickCount(4);
    chart->addAxis(attempts, Qt::AlignBottom);
    chart->addAxis(points, Qt::AlignLeft);

    // QMap keeps the exams in number order, so the series and their legend entries follow exam
    // numbers.
    for (auto exam = scores.cbegin(); exam != scores.cend(); ++exam) {
        auto *series = new QLineSeries(chart);
        series->setName(examTitle(exam.key()));
        QList<QPointF> line;
        line.reserve(exam->size());
        for (qsizetype k = 0; k < exam->size(); ++k)
            line.append(QPointF(double(k + 1), double(exam->at(k))));
        series->replace(line);
        // Beyond 40 points the markers would crowd together, so only the line is drawn.
        series->setPointsVisible(exam->size() <= kMostMarkedPoints);
        chart->addSeries(series);
        series->attachAxis(attempts);
        series->attachAxis(points);
    }
    // The pass line runs from attempt 1 to the last attempt on the axis, so it shows even when
    // there is one attempt.
    auto *passLine = new QLineSeries(chart);
    passLine->setName(QStringLiteral("Pass mark (%1)").arg(kPassScore));
    passLine->append(1, kPassScore);
    passLine->append(lastAttempt, kPassScore);
    // A dashed line in the high-contrast yellow or the dark red, two wide.
    passLine->setPen(QPen(appstyle::highContrast() ? appstyle::kContrastYellow : appstyle::kDarkRed, 2, Qt::DashLine));
    chart->addSeries(passLine);
    passLine->attachAxis(attempts);
    passLine->attachAxis(points);

    // High contrast: black, its texts white, as every window.
    if (appstyle::highContrast()) {
        chart->setBackgroundBrush(Qt::black);
        chart->legend()->setLabelColor(Qt::white);
        for (QAbstractAxis *axis : chart->axes()) {
            axis->setLabelsColor(Qt::white);
            axis->setTitleBrush(Qt::white);
            axis->setLinePenColor(Qt::white);
            // Grid lines stay grey so they do not compete with the white labels and axis lines.
            axis->setGridLineColor(QColor(0x80, 0x80, 0x80));
        }
    }

    auto *view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("chtScores"));
    view->setRenderHint(QPainter::Antialiasing);
    // The chart takes no focus, so Tab passes it; the description sends screen-reader users to the
    // table.
    view->setFocusPolicy(Qt::NoFocus);
    view->setAccessibleName(QStringLiteral("Chart of the scores over the attempts"));
    view->setAccessibleDescription(
        QStringLiteral("Each exam's scores over its attempts, with the pass mark of %1. The table of attempts holds "
                       "the same scores.")
            .arg(kPassScore));
    // A floor for the chart so it stays readable when the window is small.
    view->setMinimumSize(240, 150);
    return view;
}

// A label that gives its table an access key and a name.
QLabel *tableLabel(const QString &caption, QTableWidget *table, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setFont(appstyle::formFont(true));
    // The buddy lets Alt and the caption's letter move the focus to the table; the table's name
    // drops the '&', so "Sc&ores by exam" is read as "Scores by exam".
    label->setBuddy(table);
    table->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    return label;
}

// A label of the study sections: names and objectives are shown as written.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a name that looks like markup is shown letter for letter.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel *sectionHeading(const QString &text, QWidget *parent)
{
    QLabel *heading = plainLabel(text, parent);
    heading->setFont(appstyle::formFont(true));
    return heading;
}

// Gives the focus to the first control of a page that Tab reaches, if it has one.
void focusFirstControl(QWidget *page)
{
    // Walks the focus chain from the page and stops at the first widget outside it; a page with no
    // Tab-reachable control keeps the focus where it was.
    for (QWidget *control = page->nextInFocusChain(); page->isAncestorOf(control);
         control = control->nextInFocusChain()) {
        if (control->focusPolicy() & Qt::TabFocus) {
            control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace

QString examTitle(int exam)
{
    return QStringLiteral("Varnex Exam #%1").arg(exam);
}

ProgressWindow::ProgressWindow(const QList<Attempt> &newestFirst, const QList<QuestionRecord> &mostOftenWrong)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Progress"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kFormGrey);

    // Made in the order Tab goes through them: scores by exam, Practise
    // Missed Questions, the attempts, (on the next tab) the questions, Return.
    auto *layout = new QVBoxLayout(this);
    // No attempts: no tables, no chart and no sections row, so m_statistics and m_sections stay
    // null.
    if (newestFirst.isEmpty()) {
        auto *empty = new QLabel(QStringLiteral("No exam has been finished yet. Each exam that reaches its score "
                                                "sheet is listed here with its score."),
                                 this);
        empty->setObjectName(QStringLiteral("lblNoAttempts"));
        empty->setFont(appstyle::formFont(true));
        empty->setWordWrap(true);
        empty->setAlignment(Qt::AlignCenter);
        layout->addWidget(empty, 1);
    } else {
        // The scores and attempts on one tab, the questions on the next. Tab
        // stays among the controls of the tab shown; Alt and the tab's letter
        // (or Ctrl+Tab) change tabs.
        auto *tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("tabProgress"));
        // Neither the tab widget nor its bar takes the focus, so Tab moves among the page's
        // controls only.
        tabs->setFocusPolicy(Qt::NoFocus);
        tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
        auto *exams = new QWidget(tabs);
        auto *page = new QVBoxLayout(exams);
        // The statistics table is made first so it comes first in the Tab order.
        m_statistics = makeStatisticsTable(history::statistics(newestFirst));
        auto *practise = new QPushButton(QStringLiteral("Practise &Missed Questions"), this);
        practise->setObjectName(QStringLiteral("cmdPractiseMissed"));
        practise->setAccessibleDescription(
            QStringLiteral("Starts a timed exam on the questions answered wrongly in the exam picked above"));
        connect(practise, &QPushButton::clicked, this, &ProgressWindow::practiseMissedQuestions);

        auto *side = new QVBoxLayout;
        side->addWidget(tableLabel(QStringLiteral("Sc&ores by exam"), m_statistics, this));
        side->addWidget(m_statistics, 1);
        side->addWidget(practise);
        auto *top = new QHBoxLayout;
        top->addLayout(side, 2);
        top->addWidget(makeScoreChart(newestFirst, this), 3);
        page->addLayout(top, 1);
        // An empty row, filled later by showDueQuestions and showObjectiveTrends.
        m_sections = new QHBoxLayout;
        page->addLayout(m_sections);

        QList<Attempt> scored;
        QList<Attempt> practice;
        // Looked for over both lists, so the scored and practice tables get the same columns.
        bool withOptions = false;
        for (const Attempt &attempt : newestFirst) {
            (attempt.isPractice() ? practice : scored).append(attempt);
            withOptions = withOptions || !attempt.options.isDefault();
        }
        QTableWidget *attempts = makeAttemptsTable(scored, "tblAttempts", withOptions);
        page->addWidget(tableLabel(QStringLiteral("&Attempts, newest first"), attempts, this));
        page->addWidget(attempts, 1);
        // The practice table and its label appear only when there is practice.
        if (!practice.isEmpty()) {
            QTableWidget *studied = makeAttemptsTable(practice, "tblPractice", withOptions);
            page->addWidget(tableLabel(QStringLiteral("Practice in s&tudy mode, newest first"), studied, this));
            page->addWidget(studied, 1);
        }
        tabs->addTab(exams, QStringLiteral("&Exams"));
        tabs->addTab(makeQuestionsTab(mostOftenWrong), QStringLiteral("&Questions"));
        // The first control of the tab picked takes the focus, as when the window opens.
        connect(tabs, &QTabWidget::currentChanged, tabs, [tabs] { focusFirstControl(tabs->currentWidget()); });
        layout->addWidget(tabs, 1);
    }

    auto *returnButton = new QPushButton(QStringLiteral("&Return"), this);
    returnButton->setObjectName(QStringLiteral("cmdReturn"));
    returnButton->setMinimumWidth(120);
    connect(returnButton, &QPushButton::clicked, this, &ProgressWindow::returnToMain);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(returnButton);
    layout->addLayout(bottom);

    // Once maximized, the focus goes to the scores table, or to Return when there are no attempts
    // and so no table.
    appstyle::maximize(this);
    (m_statistics ? static_cast<QWidget *>(m_statistics) : returnButton)->setFocus();
}

// One row per exam statistic; the exam's number is kept in the first cell under Qt::UserRole for
// selectedExam().
QTableWidget *ProgressWindow::makeStatisticsTable(const QList<ExamStatistics> &statistics)
{
    QTableWidget *table = makeTable({QStringLiteral("Exam"), QStringLiteral("Attempts"), QStringLiteral("Best"),
                                     QStringLiteral("Last"), QStringLiteral("Average")},
                                    int(statistics.size()), this);
    table->setObjectName(QStringLiteral("tblStatistics"));
    for (int row = 0; row < statistics.size(); ++row) {
        const ExamStatistics &exam = statistics[row];
        QTableWidgetItem *title = cell(examTitle(exam.exam));
        title->setData(Qt::UserRole, exam.exam);
        table->setItem(row, 0, title);
        table->setItem(row, 1, number(QString::number(exam.attempts)));
        table->setItem(row, 2, number(QString::number(exam.best)));
        table->setItem(row, 3, number(QString::number(exam.last)));
        // The average is shown with one decimal.
        table->setItem(row, 4, number(QString::number(exam.average, 'f', 1)));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The first row is picked from the start, so the buttons have an exam before the user picks
    // one.
    table->selectRow(0);
    return table;
}

// With options, a last column says how each attempt was taken ("30 questions, study mode").
QTableWidget *ProgressWindow::makeAttemptsTable(const QList<Attempt> &newestFirst, const char *name, bool withOptions)
{
    // Columns 0 to 6 are fixed; Options, when there, is column 7.
    QStringList headers{QStringLiteral("Date"),      QStringLiteral("Exam"),  QStringLiteral("Candidate"),
                        QStringLiteral("Questions"), QStringLiteral("Score"), QStringLiteral("Verdict"),
                        QStringLiteral("Time used")};
    if (withOptions)
        headers << QStringLiteral("Options");
    QTableWidget *table = makeTable(headers, int(newestFirst.size()), this);
    table->setObjectName(QString::fromLatin1(name));
    // Repainting is held off while the rows are filled and turned back on at the end.
    table->setUpdatesEnabled(false);
    for (int row = 0; row < newestFirst.size(); ++row) {
        const Attempt &attempt = newestFirst[row];
        table->setItem(row, 0, cell(attempt.ended.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
        table->setItem(row, 1, cell(examTitle(attempt.exam)));
        table->setItem(row, 2, cell(attempt.candidate));
        // Set before the damage check, so a damaged attempt still shows how it was taken.
        if (withOptions)
            table->setItem(row, 7, cell(examoptions::differences(attempt.options)));
        // A damaged attempt shows dashes for questions, score and time, and its verdict names the
        // damage.
        if (!attempt.damage.isEmpty()) {
            // None of its numbers can be trusted: none is shown as if it could.
            for (const int column : {3, 4, 6})
                table->setItem(row, column, number(QStringLiteral("-")));
            table->setItem(row, 5, cell(QStringLiteral("Damaged: ") + attempt.damage));
            continue;
        }
        table->setItem(row, 3, number(QString::number(attempt.questions)));
        table->setItem(row, 4, number(scoring::pointsText(attempt.score)));
        table->setItem(row, 5, cell(attempt.passed ? QStringLiteral("Passed") : QStringLiteral("Not passed")));
        // Time used in the form the exam clock shows.
        table->setItem(row, 6, number(TickClock::format(attempt.secondsUsed)));
    }
    table->setUpdatesEnabled(true);
    // The widths of the first rows: measuring every row of a long history costs more than it shows.
    table->horizontalHeader()->setResizeContentsPrecision(50);
    table->resizeColumnsToContents();
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch); // the candidate's name takes what is left
    // The first cell is current, so arrow keys start at the newest attempt.
    table->setCurrentCell(0, 0);
    return table;
}

void ProgressWindow::showDueQuestions(const QString &candidate, const QList<ExamDue> &due)
{
    // Nothing is added when the window has no attempts (no sections row) or nothing is due; the
    // candidate is kept for studyDueRequested.
    if (!m_sections || due.isEmpty())
        return;
    m_candidate = candidate;
    auto *section = new QWidget(this);
    section->setObjectName(QStringLiteral("dueQuestions"));
    auto *lines = new QVBoxLayout(section);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(sectionHeading(QStringLiteral("Study schedule of %1").arg(candidate), section));
    for (const ExamDue &exam : due) {
        // One question reads "1 question is due today", three read "3 questions are due today".
        QLabel *line =
            plainLabel(QStringLiteral("%1: %2 due today")
                           .arg(examTitle(exam.exam), exam.questions == 1
                                                          ? QStringLiteral("1 question is")
                                                          : QStringLiteral("%1 questions are").arg(exam.questions)),
                       section);
        line->setObjectName(QStringLiteral("lblDue%1").arg(exam.exam));
        lines->addWidget(line);
    }
    auto *study = new QPushButton(QStringLiteral("&Study Due Questions"), section);
    study->setObjectName(QStringLiteral("cmdStudyDue"));
    study->setAccessibleDescription(
        QStringLiteral("Starts an untimed session in study mode on the questions due in the exam picked above"));
    connect(study, &QPushButton::clicked, this, &ProgressWindow::studyDueQuestions);
    lines->addWidget(study, 0, Qt::AlignLeft);
    lines->addStretch();
    // The schedule takes one share of the row's width, the objectives two.
    m_sections->addWidget(section, 1);
    // Tab reaches it after Practise Missed Questions, though it is made after Return.
    setTabOrder(findChild<QPushButton *>(QStringLiteral("cmdPractiseMissed")), study);
}

// Labels only: the objectives are read, not picked.
void ProgressWindow::showObjectiveTrends(const QString &candidate, const QList<ExamObjectiveTrends> &trends)
{
    // Nothing is added without a sections row or without trends.
    if (!m_sections || trends.isEmpty())
        return;
    auto *section = new QWidget(this);
    section->setObjectName(QStringLiteral("objectiveTrends"));
    auto *grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->addWidget(sectionHeading(QStringLiteral("Objectives of %1, share right").arg(candidate), section), 0, 0, 1,
                    3);
    int row = 1;
    for (const ExamObjectiveTrends &exam : trends) {
        // The first objective of each exam is the one named as the weakest.
        QLabel *weakest = plainLabel(QStringLiteral("%1 — Weakest objective: %2")
                                         .arg(examTitle(exam.exam), exam.objectives.constFirst().objective),
                                     section);
        weakest->setObjectName(QStringLiteral("lblWeakest%1").arg(exam.exam));
        // The exam's line spans all three columns; the heading row and one row per objective
        // follow it.
        grid->addWidget(weakest, row++, 0, 1, 3);
        const QStringList headings{QStringLiteral("Objective"), QStringLiteral("Latest"), QStringLiteral("Average")};
        for (int column = 0; column < headings.size(); ++column)
            grid->addWidget(sectionHeading(headings[column], section), row, column);
        ++row;
        for (const ObjectiveTrend &trend : exam.objectives) {
            grid->addWidget(plainLabel(trend.objective, section), row, 0);
            grid->addWidget(plainLabel(scoring::pointsText(trend.latest), section), row, 1);
            grid->addWidget(plainLabel(scoring::pointsText(trend.average), section), row, 2);
            ++row;
        }
    }
    // The objective names take the spare width; the last row's stretch keeps the lines at the top.
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(row, 1);
    m_sections->addWidget(section, 2);
}

// The questions answered wrongly most often, each with its exam (an ID
// names a question within its exam), or a line saying there are none.
QWidget *ProgressWindow::makeQuestionsTab(const QList<QuestionRecord> &mostOftenWrong)
{
    auto *tab = new QWidget(this);
    auto *box = new QVBoxLayout(tab);
    // With no wrong answers the tab holds only a notice, and no table.
    if (mostOftenWrong.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No question has been answered wrongly yet."), tab);
        none->setObjectName(QStringLiteral("lblNoWrongQuestions"));
        none->setFont(appstyle::formFont(true));
        none->setAlignment(Qt::AlignCenter);
        box->addWidget(none, 1);
        return tab;
    }
    QTableWidget *table = makeTable({QStringLiteral("Exam"), QStringLiteral("Question ID"), QStringLiteral("Drawn"),
                                     QStringLiteral("Wrong"), QStringLiteral("Last answered")},
                                    int(mostOftenWrong.size()), tab);
    table->setObjectName(QStringLiteral("tblQuestions"));
    for (int row = 0; row < mostOftenWrong.size(); ++row) {
        const QuestionRecord &record = mostOftenWrong[row];
        table->setItem(row, 0, cell(examTitle(record.exam)));
        table->setItem(row, 1, number(QString::number(record.id)));
        table->setItem(row, 2, number(QString::number(record.drawn)));
        table->setItem(row, 3, number(QString::number(record.wrong)));
        table->setItem(row, 4, cell(record.lastAnswered.toString(QStringLiteral("yyyy-MM-dd HH:mm"))));
    }
    table->resizeColumnsToContents();
    // The first row is current, so the arrows start at the top.
    table->setCurrentCell(0, 0);
    box->addWidget(tableLabel(QStringLiteral("Questions answered &wrongly most often"), table, tab));
    box->addWidget(table, 1);
    return tab;
}

// 0 means no exam: no statistics table, or no row current.
int ProgressWindow::selectedExam() const
{
    if (!m_statistics || m_statistics->currentRow() < 0)
        return 0;
    // The exam's number comes from the first cell's data, not from its title text.
    return m_statistics->item(m_statistics->currentRow(), 0)->data(Qt::UserRole).toInt();
}

void ProgressWindow::practiseMissedQuestions()
{
    // Without a picked exam the button does nothing.
    if (const int exam = selectedExam(); exam != 0)
        emit practiseRequested(exam);
}

void ProgressWindow::studyDueQuestions()
{
    if (const int exam = selectedExam(); exam != 0)
        emit studyDueRequested(exam, m_candidate);
}

void ProgressWindow::returnToMain()
{
    emit returnRequested();
}

// The close is refused and turned into the same request as Return, so whoever handles
// returnRequested decides what happens to the window.
void ProgressWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    returnToMain();
}
