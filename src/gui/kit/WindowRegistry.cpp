#include "gui/kit/WindowRegistry.h"

namespace {

// QWidget::destroy() is for the widget's own use; this names it for the directory.
struct NativeWindow : QWidget {
    using QWidget::destroy;
};

// A window off the screen gives back what the window system holds for it:
// its native window and its picture of itself (a full screen's worth for a
// maximized window). Its widgets and their state stay; show() makes the
// native window again. Done once the events in hand are handled: the window
// may be the one whose click asked for this.
void hideAndRelease(QWidget *window)
{
    window->hide();
    QMetaObject::invokeMethod(
        window,
        [window] {
            if (!window->isHidden())
                return; // shown again meanwhile
            (window->*(&NativeWindow::destroy))(true, true);
        },
        Qt::QueuedConnection);
}

} // namespace

WindowRegistry::~WindowRegistry()
{
    discardAll();
}

void WindowRegistry::registerWindow(WindowId id, Factory factory)
{
    m_entries[id].factory = std::move(factory);
}

bool WindowRegistry::show(WindowId id)
{
    auto entry = m_entries.find(id);
    const bool known = entry != m_entries.end() && (entry->window || entry->factory);
    Q_ASSERT_X(known, "WindowRegistry::show", "a window that is neither registered nor made by showNew");
    if (!known)
        return false;
    if (!entry->window) {
        entry->window = entry->factory();
        entry->loaded = false;
    }
    return showEntry(id, *entry);
}

bool WindowRegistry::showNew(WindowId id, const Factory &make)
{
    discard(id);
    Entry &entry = m_entries[id];
    entry.window = make();
    entry.loaded = false;
    return showEntry(id, entry);
}

bool WindowRegistry::showEntry(WindowId id, Entry &entry)
{
    QWidget *window = entry.window;
    if (!window)
        return false;
    if (!entry.loaded) {
        entry.loaded = true;
        auto *loadable = dynamic_cast<LoadableWindow *>(window);
        if (loadable && !loadable->load()) {
            discard(id);
            return false;
        }
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

// The main window too: through an exam it would hold a full screen's worth
// for nothing, and making its picture again at the return costs about what
// showing a kept one did (the window before it has just given back as much).
void WindowRegistry::hide(WindowId id)
{
    if (QWidget *window = find(id))
        hideAndRelease(window);
}

void WindowRegistry::close(WindowId id)
{
    auto entry = m_entries.find(id);
    if (entry == m_entries.end() || !entry->window)
        return;
    entry->loaded = false;
    hideAndRelease(entry->window);
}

void WindowRegistry::discard(WindowId id)
{
    auto entry = m_entries.find(id);
    if (entry == m_entries.end() || !entry->window)
        return;
    QWidget *window = entry->window;
    entry->window = nullptr;
    entry->loaded = false;
    hideAndRelease(window); // its picture goes at once, the window with the next events
    window->deleteLater();  // the window may be the one whose handler asked for this
}

QWidget *WindowRegistry::find(WindowId id) const
{
    const auto entry = m_entries.constFind(id);
    return entry == m_entries.constEnd() ? nullptr : entry->window.data();
}

void WindowRegistry::discardAll()
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it.key() != WindowId::Main && it->window)
            delete it->window.data();
    }
    if (auto main = m_entries.find(WindowId::Main); main != m_entries.end() && main->window)
        delete main->window.data();
}
