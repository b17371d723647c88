/*
 * Holds one text size for all question windows, always one of the steps, stored in the user
 * settings on each change and announced by changed(). Each window given to follow() has its texts
 * resized at once and again on every changed(). It also gets its own Ctrl shortcuts to enlarge,
 * reduce or reset, so a key pressed in one window resizes the texts of every window that follows.
 * Each text keeps its first point size as its 100 % base, so sizes never compound.
 */
#include "gui/kit/TextSize.h"

#include "core/platform/UserSettings.h"

#include <QPointer>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// The point size a text has at 100 %, taken when it first follows.
constexpr char kBasePoints[] = "textSizeBasePoints";

// Sets a text's point size to its base size times the percent.
void applyTo(QWidget *text, int percent)
{
    QFont font = text->font();
    // The base is stored on the widget itself the first time only, so later calls scale from the
    // original size and not from the last scaled one.
    if (!text->property(kBasePoints).isValid())
        text->setProperty(kBasePoints, font.pointSizeF());
    // For example, a 10 pt base at 150 % gives 15 pt; going on to 125 % gives 12.5 pt, not 18.75.
    font.setPointSizeF(text->property(kBasePoints).toReal() * percent / 100.0);
    text->setFont(font);
}

// The shortcut is a child of the window, so it is active with that window and ends with it.
void addShortcut(QWidget *window, const QList<QKeySequence> &keys, TextSize *size, void (TextSize::*change)())
{
    auto *shortcut = new QShortcut(window);
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, size, change);
}

} // namespace

// A stored size that is not a step is snapped to the nearest one, e.g. 130 becomes 125.
TextSize::TextSize(UserSettings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_percent(stepped(settings.textSizePercent(), 0))
{
}

// A size between steps counts as the nearest step.
int TextSize::stepped(int percent, int by)
{
    // The distance to each step decides; on a tie min_element keeps the first, so 112 gives 100
    // (12 away) and 137 gives 125.
    const auto nearest = std::min_element(kSteps.begin(), kSteps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
    // The index is held inside the steps: stepped(200, 1) stays 200 and stepped(100, -1) stays
    // 100.
    const auto index = std::clamp<qsizetype>((nearest - kSteps.begin()) + by, 0, qsizetype(kSteps.size()) - 1);
    return kSteps[size_t(index)];
}

void TextSize::enlarge()
{
    setPercent(stepped(m_percent, 1));
}

void TextSize::reduce()
{
    setPercent(stepped(m_percent, -1));
}

void TextSize::reset()
{
    setPercent(kSteps.front());
}

void TextSize::setPercent(int percent)
{
    // Enlarging at 200 % or reducing at 100 % leaves the size unchanged, so nothing is stored and
    // nothing is emitted.
    if (percent == m_percent)
        return;
    m_percent = percent;
    m_settings.setTextSizePercent(percent);
    emit changed(percent);
}

void TextSize::follow(QWidget *window, const QList<QWidget *> &texts)
{
    // Guarded pointers: a text deleted before a later change is skipped instead of touched.
    QList<QPointer<QWidget>> followed;
    for (QWidget *text : texts) {
        applyTo(text, m_percent);
        followed << text;
    }
    // With the window as the context, the connection ends when the window is destroyed.
    connect(this, &TextSize::changed, window, [followed](int percent) {
        for (QWidget *text : followed)
            if (text)
                applyTo(text, percent);
    });
    // Ctrl+= is Ctrl++ on a keyboard without a keypad, where + needs Shift.
    addShortcut(window, {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, this,
                &TextSize::enlarge);
    addShortcut(window, {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, this, &TextSize::reduce);
    addShortcut(window, {QKeySequence(Qt::CTRL | Qt::Key_0)}, this, &TextSize::reset);
}
