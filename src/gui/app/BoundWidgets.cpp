#include "gui/app/BoundWidgets.h"

#include "core/db/DataSource.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace {

bool isTicked(const QVariant &mark)
{
    return !mark.isNull() && mark.toLongLong() != 0;
}

} // namespace

BoundWidgets::BoundWidgets(DataSource &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
    connect(&source, &DataSource::currentRowChanged, this, &BoundWidgets::showCurrentRow);
    connect(&source, &DataSource::fieldChanged, this, &BoundWidgets::showField);
}

void BoundWidgets::bind(QWidget *widget, const QString &fieldName)
{
    m_bindings.append({widget, fieldName});
    // A bank's text is shown as it is written: markup in it is never interpreted.
    if (auto *label = qobject_cast<QLabel *>(widget))
        label->setTextFormat(Qt::PlainText);
    if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        connect(button, &QAbstractButton::toggled, this, [this, button, fieldName](bool checked) {
            if (m_showing)
                return;
            if (m_source.mode() == DataSource::Mode::Updatable) {
                (void)m_source.setField(fieldName, checked ? 1 : 0); // a field the window may not change stays as it is
            } else if (m_source.hasCurrentRow()) {
                // Display only: a click, a key or a screen reader's toggle shows the stored mark again.
                const QScopedValueRollback guard(m_showing, true);
                button->setChecked(isTicked(m_source.field(fieldName)));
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
        binding.widget->setAccessibleDescription(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(binding.widget))
        button->setChecked(isTicked(value));
    else if (auto *line = qobject_cast<QLineEdit *>(binding.widget))
        line->setText(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(binding.widget))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(binding.widget))
        rich->setPlainText(text);
    else if (auto *label = qobject_cast<QLabel *>(binding.widget))
        label->setText(text);
}
