/*
 * Fakes of the platform seams for tests. FakePrompts sends every prompt through show, which
 * records it, runs a one-time scripted event and reports whether the program was interrupted
 * meanwhile. Answers and inputs are taken from queues in order, and a prompt that finds its queue
 * empty is noted as unexpected. The printer and launcher record what they are given and refuse on
 * request. The registry gives out rising handles for keys stored under the local machine and
 * counts those still open.
 */
#include "support/FakePlatform.h"

bool FakePrompts::show(const Shown &shown)
{
    // Once interrupted, prompts are no longer recorded and every question goes unanswered.
    if (m_interrupted)
        return false;
    m_shown.append(shown);
    if (m_happening)
        std::exchange(m_happening, {})();
    // Checked again, since the event may have called interrupt.
    return !m_interrupted;
}

void FakePrompts::message(QWidget *, const QString &text, Icon icon, const QString &title)
{
    show({Shown::Message, text, title, icon});
}

Prompts::Answer FakePrompts::askYesNo(QWidget *, const QString &text, Icon icon, const QString &title, Answer byDefault)
{
    if (!show({Shown::YesNo, text, title, icon, byDefault}))
        return Answer::Interrupted;
    if (m_answers.isEmpty()) {
        m_unexpected.append(text);
        // An unscripted question answers No.
        return Answer::No;
    }
    return m_answers.takeFirst();
}

std::optional<QString> FakePrompts::input(QWidget *, const QString &prompt, const QString &title, const QString &)
{
    return nextInput({Shown::Input, prompt, title, Icon::None}, prompt);
}

std::optional<QString> FakePrompts::saveFileName(QWidget *, const QString &title, const QString &suggestedName,
                                                 const QString &)
{
    return nextInput({Shown::SaveFile, suggestedName, title, Icon::None}, title);
}

std::optional<QString> FakePrompts::nextInput(const Shown &shown, const QString &unexpected)
{
    if (!show(shown))
        return std::nullopt;
    if (m_inputs.isEmpty()) {
        m_unexpected.append(unexpected);
        // A missing scripted input is treated as a cancel.
        return std::nullopt;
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
    // m_interrupted survives clear; startAgain resets it.
    m_happening = {};
}

bool FakePrinter::printWindow(QWidget &window, QString &error)
{
    if (!failure.isEmpty()) {
        error = failure;
        return false;
    }
    // grab renders the window as it is displayed now.
    printed.append(window.grab().toImage());
    return true;
}

bool FakeLauncher::openUrl(const QUrl &url)
{
    opened.append(url);
    return !fail;
}

bool FakeLauncher::startProgram(const QString &commandLine)
{
    started.append(commandLine);
    return !fail;
}

std::optional<Registry::Handle> FakeRegistry::open(Key root, const QByteArray &subKey, quint32 access)
{
    openings.append({root, subKey, access});
    // Every opening is recorded, even one that fails; only stored keys under kLocalMachine open.
    if (root != kLocalMachine || !keys.contains(subKey))
        return std::nullopt;
    const Handle handle = m_nextHandle++;
    m_open.insert(handle, subKey);
    ++openKeys;
    return handle;
}

bool FakeRegistry::query(Handle key, const QByteArray &valueName, QByteArray &buffer, quint32 &type, quint32 &size)
{
    if (!m_open.contains(key))
        return false;
    const auto values = keys.value(m_open.value(key));
    if (!values.contains(valueName))
        return false;
    const Value &value = values[valueName];
    // Nothing is written into a buffer that is too small.
    if (value.bytes.size() > buffer.size())
        return false; // the real registry answers ERROR_MORE_DATA
    buffer.replace(0, value.bytes.size(), value.bytes);
    type = value.type;
    size = static_cast<quint32>(value.bytes.size());
    return true;
}

void FakeRegistry::close(Handle key)
{
    // Closing an unknown or already closed handle leaves the count as it is.
    if (m_open.remove(key) > 0)
        --openKeys;
}
