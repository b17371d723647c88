#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

// The window directory: builds each window from a factory registered by the
// application, and keeps it until it is discarded.
class WindowRegistry final : public WindowDirectory
{
public:
    ~WindowRegistry() override;

    void registerWindow(WindowId id, Factory factory);

    bool show(WindowId id) override;
    bool showNew(WindowId id, const Factory &make) override;
    void hide(WindowId id) override;
    void close(WindowId id) override;
    void discard(WindowId id) override;
    QWidget *find(WindowId id) const override;

    // Ends every window at once, the main window last.
    void discardAll();

private:
    struct Entry {
        Factory factory;
        QPointer<QWidget> window;
        bool loaded = false;
    };
    bool showEntry(WindowId id, Entry &entry);

    QHash<WindowId, Entry> m_entries;
};
