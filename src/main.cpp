#include "core/platform/Clock.h"
#include "core/platform/SystemRegistry.h"
#include "gui/app/Application.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Printer.h"
#include "gui/platform/ProgramEnd.h"
#include "gui/platform/QtLauncher.h"
#include "gui/platform/QtPrompts.h"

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
