#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DataSource;
class QWidget;

// Widgets that show fields of a data source's current row: a check box or
// option button is ticked for a non-zero value, a text box or label shows the
// text, and Null shows as nothing. On an updatable source a tick on a
// writable field changes the row; on a read-only one a ticked or cleared box
// shows its stored mark again at once. A field bound as a description is the
// widget's accessible description: a choice's box is read with its answer.
class BoundWidgets final : public QObject
{
    Q_OBJECT

public:
    explicit BoundWidgets(DataSource &source, QObject *parent = nullptr);

    void bind(QWidget *widget, const QString &fieldName);
    void bindDescription(QWidget *widget, const QString &fieldName);

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        bool description = false;
    };

    void showCurrentRow();
    void showField(const QString &name);
    void show(const Binding &binding);

    DataSource &m_source;
    QList<Binding> m_bindings;
    bool m_showing = false;
};
