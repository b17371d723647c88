#include "gui/kit/BoundWidgets.h"

#include "core/db/DataSource.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

// A text box lays a paragraph out as a whole before it shows any of it, and
// goes on to the next one only when the program is idle: a paragraph of a
// megabyte takes seconds and blocks the window meanwhile. A paragraph longer
// than this is shown as several, each ended at a space where one is near.
constexpr qsizetype kLongestParagraph = 4096;
// Putting a text into a box costs time by its length: a longer text is shown
// in steps, this much at once and the rest added a step at a time while the
// program is idle, so a window of several 1 MB texts is on screen at once and
// answers input between the steps.
constexpr qsizetype kShownAtOnce = 32768;
// A label lays out all its text to find its size: beyond this it shows the
// beginning and an ellipsis; a text box beside it shows the whole text.
constexpr qsizetype kLongestLabel = 1024;

bool isTicked(const QVariant &mark)
{
    return !mark.isNull() && mark.toLongLong() != 0;
}

bool hasLongParagraph(QStringView text)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        if (end - start > kLongestParagraph)
            return true;
        start = end + 1;
    }
    return false;
}

// The text to show in a text box: as stored, unless a paragraph is too long
// to lay out at once. A long paragraph ends at the last space of the latter
// half of its allowed length (the space becomes the end), or at that length
// when there is none.
QString boxText(const QString &text)
{
    if (text.size() <= kLongestParagraph || !hasLongParagraph(text))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / (kLongestParagraph / 2) + 1);
    for (qsizetype start = 0; start < text.size();) {
        const QStringView rest = QStringView(text).mid(start, kLongestParagraph + 1);
        const qsizetype lineEnd = rest.indexOf(QLatin1Char('\n'));
        if (lineEnd >= 0 || rest.size() <= kLongestParagraph) {
            const qsizetype length = lineEnd >= 0 ? lineEnd + 1 : rest.size();
            result.append(rest.left(length));
            start += length;
            continue;
        }
        const qsizetype space = rest.left(kLongestParagraph).lastIndexOf(QLatin1Char(' '));
        if (space > kLongestParagraph / 2) {
            result.append(rest.left(space));
            start += space + 1;
        } else {
            result.append(rest.left(kLongestParagraph));
            start += kLongestParagraph;
        }
        result.append(QLatin1Char('\n'));
    }
    return result;
}

// Where a text may be cut between two steps: not inside a line end "\r\n"
// nor between the halves of a surrogate pair.
qsizetype cutBefore(const QString &text, qsizetype position)
{
    if (position >= text.size())
        return text.size();
    const QChar before = text.at(position - 1);
    if (before == QLatin1Char('\r') || before.isHighSurrogate())
        return position - 1;
    return position;
}

QTextDocument *documentOf(QWidget *box)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return plain->document();
    if (auto *rich = qobject_cast<QTextEdit *>(box))
        return rich->document();
    return nullptr;
}

QString labelText(const QString &text)
{
    return text.size() <= kLongestLabel ? text : text.left(kLongestLabel) + QChar(0x2026);
}

} // namespace

BoundWidgets::BoundWidgets(DataSource &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
    , m_filling(new QTimer(this))
{
    m_filling->setSingleShot(true);
    m_filling->setInterval(0);
    connect(m_filling, &QTimer::timeout, this, &BoundWidgets::fillStep);
    connect(&source, &DataSource::currentRowChanged, this, &BoundWidgets::showCurrentRow);
    connect(&source, &DataSource::fieldChanged, this, &BoundWidgets::showField);
}

void BoundWidgets::bind(QWidget *widget, const QString &fieldName)
{
    auto written = std::make_shared<QString>(fieldName);
    m_bindings.append({widget, fieldName, false, written});
    // A bank's text is shown as it is written: markup in it is never interpreted.
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setTextFormat(Qt::PlainText);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        connect(button, &QAbstractButton::toggled, this, [this, button, written](bool checked) {
            if (m_showing)
                return;
            if (m_source.mode() == DataSource::Mode::Updatable) {
                (void)m_source.setField(*written, checked ? 1 : 0); // a field the window may not change stays as it is
            } else if (m_source.hasCurrentRow()) {
                // Display only: a click, a key or a screen reader's toggle shows the stored mark again.
                const QScopedValueRollback guard(m_showing, true);
                button->setChecked(isTicked(m_source.field(*written)));
            }
        });
    }
    if (m_source.hasCurrentRow()) {
        const QScopedValueRollback guard(m_showing, true);
        show(m_bindings.last());
    }
}

void BoundWidgets::bindDescription(QWidget *widget, const QString &fieldName)
{
    m_bindings.append({widget, fieldName, true});
    if (m_source.hasCurrentRow())
        show(m_bindings.last());
}

void BoundWidgets::rebind(QWidget *widget, const QString &fieldName, bool description)
{
    for (Binding &binding : m_bindings) {
        if (binding.widget != widget || binding.description != description || binding.field == fieldName)
            continue;
        binding.field = fieldName;
        if (binding.written)
            *binding.written = fieldName;
        if (m_source.hasCurrentRow()) {
            const QScopedValueRollback guard(m_showing, true);
            show(binding);
        }
    }
}

void BoundWidgets::showCurrentRow()
{
    if (!m_source.hasCurrentRow())
        return;
    const QScopedValueRollback guard(m_showing, true);
    for (const Binding &binding : std::as_const(m_bindings))
        show(binding);
}

// A tick changes one field: only its widgets are shown again, so the texts of
// the question keep where they were scrolled to.
void BoundWidgets::showField(const QString &name)
{
    const QScopedValueRollback guard(m_showing, true);
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (binding.field.compare(name, Qt::CaseInsensitive) == 0)
            show(binding);
    }
}

void BoundWidgets::show(const Binding &binding)
{
    if (!binding.widget)
        return;
    const QVariant value = m_source.field(binding.field);
    const QString text = value.isNull() ? QString() : value.toString();
    if (binding.description)
        binding.widget->setAccessibleDescription(labelText(text)); // read out, never megabytes
    else if (auto *button = qobject_cast<QAbstractButton *>(binding.widget))
        button->setChecked(isTicked(value));
    else if (auto *line = qobject_cast<QLineEdit *>(binding.widget))
        line->setText(text);
    else if (documentOf(binding.widget))
        showInBox(binding.widget, boxText(text));
    else if (auto *label = qobject_cast<QLabel *>(binding.widget))
        label->setText(labelText(text));
}

void BoundWidgets::showInBox(QWidget *box, const QString &text)
{
    m_filled.removeIf([box](const Filling &filling) { return filling.box == box; });
    const qsizetype first = cutBefore(text, kShownAtOnce);
    const QString shown = first < text.size() ? text.left(first) : text;
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        plain->setPlainText(shown);
    else if (auto *rich = qobject_cast<QTextEdit *>(box))
        rich->setPlainText(shown);
    if (first < text.size()) {
        m_filled.append({box, text, first});
        if (auto *area = qobject_cast<QAbstractScrollArea *>(box))
            area->viewport()->installEventFilter(this);
        if (mayFill(m_filled.last()))
            m_filling->start();
    }
}

// A box on screen fills up once it has painted its beginning, so the window
// is on screen before any step; a box of a window hidden after it was shown
// waits until it is on screen again. A box never shown fills up while the
// program is idle.
bool BoundWidgets::mayFill(const Filling &filling) const
{
    if (!filling.box)
        return true; // its step drops it
    const QWidget *window = filling.box->window();
    if (window->isVisible())
        return filling.painted;
    return !window->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

bool BoundWidgets::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        for (Filling &filling : m_filled) {
            auto *area = qobject_cast<QAbstractScrollArea *>(filling.box.data());
            if (area && area->viewport() == watched)
                filling.painted = true;
        }
        if (!m_filling->isActive()
            && std::any_of(m_filled.cbegin(), m_filled.cend(), [this](const Filling &f) { return mayFill(f); }))
            m_filling->start();
    }
    return false;
}

// Adds the next part of the first text that may go on (mayFill), at the end of
// its box, where neither the view nor the cursor is moved by it.
void BoundWidgets::fillStep()
{
    const auto ready = [this](const Filling &f) { return mayFill(f); };
    const auto next = std::find_if(m_filled.begin(), m_filled.end(), ready);
    if (next == m_filled.end())
        return; // the boxes' next painting goes on
    Filling &filling = *next;
    if (QTextDocument *document = filling.box ? documentOf(filling.box) : nullptr) {
        const qsizetype end = cutBefore(filling.text, filling.shown + kShownAtOnce);
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false);
        QTextCursor atEnd(document);
        atEnd.movePosition(QTextCursor::End);
        atEnd.insertText(QStringView(filling.text).mid(filling.shown, end - filling.shown).toString());
        document->setUndoRedoEnabled(undo);
        filling.shown = end;
    }
    if (!filling.box || filling.shown >= filling.text.size())
        m_filled.erase(next);
    if (std::any_of(m_filled.cbegin(), m_filled.cend(), ready))
        m_filling->start();
}
