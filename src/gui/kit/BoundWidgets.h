#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class DataSource;
class QTimer;
class QWidget;

// Widgets that show fields of a data source's current row: a check box or
// option button is ticked for a non-zero value, a text box or label shows the
// text, and Null shows as nothing. On an updatable source a tick on a
// writable field changes the row; on a read-only one a ticked or cleared box
// shows its stored mark again at once. A long text goes into its box in
// steps (the beginning at once, the rest while the program is idle, once the
// box has shown its beginning) and its overlong paragraphs are split; a label
// shows the beginning of a long text.
// A field bound as a description is the widget's accessible description: a
// choice's box is read with its answer.
class BoundWidgets final : public QObject
{
    Q_OBJECT

public:
    explicit BoundWidgets(DataSource &source, QObject *parent = nullptr);

    void bind(QWidget *widget, const QString &fieldName);
    void bindDescription(QWidget *widget, const QString &fieldName);
    // Binds a bound widget (its value, or its description) to another field
    // of the row and shows that one: a choice shown in another place.
    void rebind(QWidget *widget, const QString &fieldName, bool description = false);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding {
        QPointer<QWidget> widget;
        QString field;
        bool description = false;
        // The field a tick writes; rebind() changes it.
        std::shared_ptr<QString> written = {};
    };

    // A text box's text still being put in, step by step.
    struct Filling {
        QPointer<QWidget> box;
        QString text;
        qsizetype shown = 0;
        bool painted = false; // the box has shown the beginning
    };

    void showCurrentRow();
    void showField(const QString &name);
    void show(const Binding &binding);
    void showInBox(QWidget *box, const QString &text);
    void fillStep();
    bool mayFill(const Filling &filling) const;

    DataSource &m_source;
    QList<Binding> m_bindings;
    QList<Filling> m_filled;
    QTimer *m_filling;
    bool m_showing = false;
};
