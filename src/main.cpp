#include "app/Application.h"
#include "platform/Platform.h"
#include "platform/ProgramEnd.h"
#include "platform/QtPrompts.h"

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
    Platform platform{prompts, programEnd};

    Application corvantis(platform);
    corvantis.start();
    return QApplication::exec();
}
