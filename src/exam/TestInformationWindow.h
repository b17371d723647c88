#pragma once

#include "app/WindowDirectory.h"

#include <QWidget>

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
    TestInformationWindow(Database &database, Platform &platform, WindowDirectory &windows);

    bool load() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void next();
    void abandon();

    Platform &m_platform;
    WindowDirectory &m_windows;
    DataSource *m_data;
    QFrame *m_header;
};
