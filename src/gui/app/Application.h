#pragma once

#include "core/db/Database.h"
#include "core/platform/UserSettings.h"
#include "gui/app/ExamFlow.h"
#include "gui/kit/TextSize.h"
#include "gui/kit/WindowRegistry.h"

#include <memory>

class RoomLink;

struct Platform;

// The composition root: it owns the bank connection, the window directory
// and the road of an exam, and registers every window that is made without
// arguments. The windows of an exam are made by the ExamFlow.
class Application
{
public:
    // The bank is the file at bankPath; by default varnex09.mdb in the current
    // folder. The user's options are kept in settings; without, for the run only.
    explicit Application(Platform &platform, const QString &bankPath = {}, std::unique_ptr<QSettings> settings = {});
    ~Application();

    // Works with a training room: its cached bank is the bank given above;
    // the attempts waiting are sent now and after every score sheet, and the
    // main window's status line tells the room, its version and what waits.
    void useRoom(std::unique_ptr<RoomLink> room);

    // Shows the main window; the program then runs on window events.
    void start();

    // Ends the program in order when the system asks (a logout, a shutdown):
    // the marks of the question on screen are written, the bank is closed.
    void endInOrder();

    Database &database() { return m_database; }
    WindowDirectory &windows() { return m_windows; }
    ExamFlow &flow() { return m_flow; }
    UserSettings &settings() { return m_settings; }

private:
    void registerWindows();
    void showOptions();
    void sendRoomResults();
    // Exam menu, Join a Training Room: the program starts again in the room.
    void joinRoom();

    Platform &m_platform;
    Database m_database;
    WindowRegistry m_windows;
    UserSettings m_settings;
    TextSize m_textSize;
    ExamFlow m_flow; // after the bank: its session is gone before the connection
    std::unique_ptr<RoomLink> m_room;
};
