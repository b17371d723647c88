#pragma once

#include <QList>
#include <QObject>

#include <array>

class QWidget;
class UserSettings;

// The size of the texts a candidate reads (question, choices, answer,
// explanation) in the question windows: five steps from 100 % to 200 %,
// changed by Ctrl++ (or Ctrl+=), Ctrl+- and Ctrl+0 in any of them, and
// remembered for the user. Every window that follows it shows the same step,
// a window opened later too.
class TextSize final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::array<int, 5> kSteps{100, 125, 150, 175, 200};

    explicit TextSize(UserSettings &settings, QObject *parent = nullptr);

    // The step a number of steps away from a size, held at the first and the last.
    static int stepped(int percent, int by);

    int percent() const { return m_percent; }
    void enlarge();
    void reduce();
    void reset();

    // The texts of a window take the size from now on, from the size they
    // have now; the window's keys change it.
    void follow(QWidget *window, const QList<QWidget *> &texts);

signals:
    void changed(int percent);

private:
    void setPercent(int percent);

    UserSettings &m_settings;
    int m_percent;
};
