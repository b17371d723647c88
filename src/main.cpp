#include "app/Application.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "platform/Printer.h"
#include "platform/ProgramEnd.h"
#include "platform/QtLauncher.h"
#include "platform/QtPrompts.h"
#include "platform/SystemRegistry.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvantis"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANTIS_VERSION));
    // The program ends only through the main window's Exit.
    QApplication::setQuitOnLastWindowClosed(false);

    QtPrompts prompts;
    QtProgramEnd programEnd;
    QtPrinter printer;
    SystemClock clock;
    QtLauncher launcher;
    SystemRegistry registry;
    Platform platform{prompts, programEnd, printer, clock, launcher, registry};

    Application corvantis(platform);
    corvantis.start();
    return QApplication::exec();
}
