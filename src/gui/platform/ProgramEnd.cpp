#include "gui/platform/ProgramEnd.h"

#include <QApplication>

void QtProgramEnd::endNow()
{
    QApplication::exit(0);
}
