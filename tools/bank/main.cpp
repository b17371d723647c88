/*
 * Starts the bank tool without needing a display, using the offscreen platform when none is set.
 * It passes the arguments after the program name to runTool and returns its code after flushing
 * both streams.
 */
#include "BankTool.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The pictures are drawn off screen; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("varnex_bank"));

    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = banktool::runTool(QGuiApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
