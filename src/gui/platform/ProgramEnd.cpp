/*
 * Ends the program by leaving the event loop, setting hasEnded() first so a later check can see
 * it.
 */
#include "gui/platform/ProgramEnd.h"

#include <QApplication>

void QtProgramEnd::endNow()
{
    m_ended = true;
    QApplication::exit(0);
}
