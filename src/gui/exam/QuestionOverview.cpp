/*
 * Shows the exam's questions as a wrapping grid of numbered cells, which scrolls vertically once
 * the cells need more than three rows. The model reads whether each question is answered or marked
 * from the session and repaints a cell when the session reports a change to it. The delegate draws
 * each cell from those roles. The view reports a question chosen by click, Enter, Return or Space.
 * Its owner calls showOnScreen at each move so that the frame and the keyboard focus follow the
 * question on screen. Its height is worked out from the number of rows the current width needs.
 */
#include "gui/exam/QuestionOverview.h"

#include "core/exam/ExamSession.h"
#include "gui/kit/AppStyle.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Custom roles start above Qt::UserRole so they cannot collide with Qt's own roles.
enum Role { AnsweredRole = Qt::UserRole + 1, MarkedRole, OnScreenRole };

// The session's questions as cells; the on-screen question is the view's to say.
class OverviewModel final : public QAbstractListModel
{
public:
    OverviewModel(ExamSession &session, QObject *parent)
        : QAbstractListModel(parent)
        , m_session(session)
    {
        // Only the changed cell is refreshed; the model as context ends the connection when the
        // model is destroyed.
        QObject::connect(&session, &ExamSession::questionStateChanged, this,
                         [this](int position) { emit dataChanged(index(position), index(position)); });
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A flat list: only the invalid root index has rows.
        return parent.isValid() ? 0 : m_session.questionCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Rows are zero-based positions; the shown number adds one, so position 0 reads "1" and
        // "Question 1".
        const int position = index.row();
        switch (role) {
        case Qt::DisplayRole:
            return QString::number(position + 1);
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return QStringLiteral("Question %1").arg(position + 1);
        case Qt::AccessibleDescriptionRole: {
            QString description =
                m_session.isAnswered(position) ? QStringLiteral("answered") : QStringLiteral("not answered");
            if (m_session.isMarkedForReview(position))
                description += QStringLiteral(", marked for review");
            return description;
        }
        case AnsweredRole:
            return m_session.isAnswered(position);
        case MarkedRole:
            return m_session.isMarkedForReview(position);
        case OnScreenRole:
            // Starts at -1, so no cell is framed until showOnScreen is called.
            return position == m_onScreen;
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Cells are enabled but neither selectable nor editable.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    void setOnScreen(int position)
    {
        // Both the old and the new cell are refreshed, so the frame moves and leaves no trace
        // behind. The bounds checks skip the starting -1 and any position past the end.
        const int before = std::exchange(m_onScreen, position);
        if (before >= 0 && before < rowCount())
            emit dataChanged(index(before), index(before));
        if (position >= 0 && position < rowCount())
            emit dataChanged(index(position), index(position));
    }

private:
    ExamSession &m_session;
    int m_onScreen = -1;
};

// One cell: the number; filled with a tick when answered; a flag in the
// lower right corner when marked; a thick frame when on screen; a dashed ring when it has
// the keyboard focus.
class CellDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QSize cellSize(const QFontMetrics &metrics)
    {
        // The cell is wide enough for a two-digit number plus padding, and never narrower than 28.
        // For example, an advance of 14 for "60" gives 28 wide, and a font height of 16 gives 32
        // high.
        return {std::max(metrics.horizontalAdvance(QStringLiteral("60")) + 14, 28), metrics.height() + 16};
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return cellSize(option.fontMetrics);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool answered = index.data(AnsweredRole).toBool();
        const bool marked = index.data(MarkedRole).toBool();
        const bool onScreen = index.data(OnScreenRole).toBool();
        // The cell is inset so that neighbouring cells keep a gap between them.
        const QRect cell = option.rect.adjusted(1, 1, -2, -2);
        const QPalette &palette = option.palette;

        // High contrast keeps every shape: an answered cell is filled white, a flag is yellow.
        const bool contrast = appstyle::highContrast();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const QColor answeredFill = contrast ? QColor(Qt::white) : QColor(0x3a, 0x5f, 0x8f);
        const QColor fill = answered ? answeredFill : palette.color(QPalette::Base);
        const QColor ink =
            answered ? (contrast ? QColor(Qt::black) : QColor(Qt::white)) : palette.color(QPalette::Text);
        painter->fillRect(cell, fill);
        const QColor edge = contrast ? palette.color(QPalette::Text) : QColor(0x70, 0x70, 0x70);
        const QColor onScreenEdge = contrast ? appstyle::kContrastYellow : palette.color(QPalette::WindowText);
        painter->setPen(QPen(onScreen ? onScreenEdge : edge, onScreen ? 3 : 1));
        // The 3-pixel on-screen frame is drawn one pixel further in, so its width stays inside the
        // cell.
        painter->drawRect(onScreen ? cell.adjusted(1, 1, -1, -1) : cell);

        painter->setPen(ink);
        QFont font = option.font;
        font.setBold(onScreen);
        painter->setFont(font);
        // The text area stops 8 pixels short of the bottom, leaving that strip for the tick and
        // the flag.
        painter->drawText(cell.adjusted(0, 0, 0, -8), Qt::AlignCenter, index.data(Qt::DisplayRole).toString());

        if (answered) { // a tick in the lower left corner
            const QPointF base = cell.bottomLeft() + QPointF(4, -3);
            QPainterPath tick(base + QPointF(0, -3));
            tick.lineTo(base + QPointF(2.5, -0.5));
            tick.lineTo(base + QPointF(7, -6));
            painter->setPen(QPen(ink, 2));
            painter->drawPath(tick);
        }
        if (marked) { // a flag in the lower right corner
            const QPointF pole = cell.bottomRight() + QPointF(-9, -10);
            painter->setPen(QPen(ink, 1.5));
            painter->drawLine(pole, pole + QPointF(0, 8));
            QPainterPath flag(pole);
            flag.lineTo(pole + QPointF(6, 2.5));
            flag.lineTo(pole + QPointF(0, 5));
            flag.closeSubpath();
            // Yellow stands out on the dark answered fill and red on the plain base; high contrast
            // uses yellow in both cases.
            const QColor flagFill = answered ? QColor(0xff, 0xd0, 0x40) : QColor(0xc0, 0x00, 0x00);
            painter->fillPath(flag, contrast ? appstyle::kContrastYellow : flagFill);
            painter->drawPath(flag);
        }
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            // On a white answered cell in high contrast the ring takes the ink colour; otherwise
            // it takes the palette highlight.
            QPen ring(contrast && answered ? ink : palette.color(QPalette::Highlight), 2, Qt::DashLine);
            painter->setPen(ring);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(QRectF(cell).adjusted(3.5, 3.5, -3.5, -3.5));
        }
        painter->restore();
    }
};

// Rows beyond this number scroll instead of making the view taller.
constexpr int kMaxVisibleRows = 3;

} // namespace

QuestionOverview::QuestionOverview(ExamSession &session, QWidget *parent)
    : QListView(parent)
{
    setObjectName(QStringLiteral("lstQuestions"));
    setAccessibleName(QStringLiteral("Go to"));
    setAccessibleDescription(QStringLiteral("The questions of the exam; Enter goes to the question"));
    setModel(new OverviewModel(session, this));
    setItemDelegate(new CellDelegate(this));
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    // The on-screen cell is marked through OnScreenRole, not through selection; the current index
    // still moves for the keyboard.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height is fixed at sizeHint, which follows the width through rowsFor.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QListView::clicked, this, [this](const QModelIndex &index) { emit questionChosen(index.row()); });
}

void QuestionOverview::showOnScreen(int position)
{
    // The cast relies on the model set in the constructor.
    static_cast<OverviewModel *>(model())->setOnScreen(position);
    const QModelIndex cell = model()->index(position, 0);
    if (cell.isValid()) {
        setCurrentIndex(cell);
        scrollTo(cell);
    }
}

void QuestionOverview::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // With no current cell these keys fall through to the list view's default handling.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid()) {
        emit questionChosen(currentIndex().row());
        return;
    }
    QListView::keyPressEvent(event);
}

// As many rows as the cells need at this width, up to a few; more scroll.
int QuestionOverview::rowsFor(int width) const
{
    const QSize cell = CellDelegate::cellSize(fontMetrics());
    const int count = model()->rowCount();
    // Room for the vertical scroll bar is always left out, and the usable width is at least one
    // cell.
    const int usable = std::max(width - 2 * frameWidth() - verticalScrollBar()->sizeHint().width(), cell.width());
    const int perRow = std::max(usable / cell.width(), 1);
    // Rounds up, then clamps to 1 to 3 rows. For example, a width of 400, a frame of 1, a scroll
    // bar of 16 and cells 30 wide give 382 usable pixels, so 12 cells fit per row; 60 questions
    // then need 5 rows, which clamps to 3.
    return std::clamp((count + perRow - 1) / perRow, 1, kMaxVisibleRows);
}

int QuestionOverview::heightFor(int rows) const
{
    // With cells 32 high and a frame of 1, three rows give 96 + 2 + 2 = 100 pixels.
    return rows * CellDelegate::cellSize(fontMetrics()).height() + 2 * frameWidth() + 2;
}

QSize QuestionOverview::sizeHint() const
{
    // The width is left to QListView; only the height depends on the current width.
    return {QListView::sizeHint().width(), heightFor(rowsFor(width()))};
}

QSize QuestionOverview::minimumSizeHint() const
{
    return {CellDelegate::cellSize(fontMetrics()).width() * 4, heightFor(1)};
}

void QuestionOverview::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    const int wanted = heightFor(rowsFor(width()));
    // A new geometry is asked for only when the height no longer matches, so a resize that already
    // fits triggers nothing more.
    if (height() != wanted)
        updateGeometry(); // the layout asks sizeHint() again at this width
}
