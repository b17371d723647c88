#pragma once

#include "gui/kit/WindowDirectory.h"

#include <QWidget>

#include <functional>
#include <optional>

class BoundWidgets;
class DataSource;
class Database;
class QFrame;
struct Platform;

// frmSplash: the test's descriptive texts from the first row of
// "Test Information", shown after the name prompt. Next goes on to the start
// notice; a click on the header or any typed character abandons the start.
class TestInformationWindow final : public QWidget, public LoadableWindow
{
    Q_OBJECT

public:
    // shapedCount: the number of questions of the exam begun when it is not the
    // fixed exam's; the box of the number of questions then shows it.
    TestInformationWindow(Database &database, Platform &platform, std::function<std::optional<int>()> shapedCount = {});

    bool load() override;

signals:
    // Next: the start notice.
    void nextRequested();
    // A click on the header or a typed character: the start is given up.
    void startAbandoned();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void next();
    void abandon();

    Platform &m_platform;
    std::function<std::optional<int>()> m_shapedCount;
    DataSource *m_data;
    BoundWidgets *m_shown;
    QFrame *m_header;
};
