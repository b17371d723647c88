#include "support/FakePlatform.h"

void FakePrompts::message(QWidget *, const QString &text, Icon icon, const QString &title)
{
    m_shown.append({Shown::Message, text, title, icon});
}

Prompts::Answer FakePrompts::askYesNo(QWidget *, const QString &text, Icon icon, const QString &title)
{
    m_shown.append({Shown::YesNo, text, title, icon});
    if (m_answers.isEmpty()) {
        m_unexpected.append(text);
        return Answer::No;
    }
    return m_answers.takeFirst();
}

QString FakePrompts::input(QWidget *, const QString &prompt, const QString &title, const QString &)
{
    m_shown.append({Shown::Input, prompt, title, Icon::None});
    if (m_inputs.isEmpty()) {
        m_unexpected.append(prompt);
        return QStringLiteral("");
    }
    return m_inputs.takeFirst();
}

QStringList FakePrompts::texts() const
{
    QStringList result;
    for (const Shown &s : m_shown)
        result.append(s.text);
    return result;
}

void FakePrompts::clear()
{
    m_answers.clear();
    m_inputs.clear();
    m_shown.clear();
    m_unexpected.clear();
}
