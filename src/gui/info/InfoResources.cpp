/*
 * Registers the info resource on the first call only; later calls do nothing.
 */
#include "gui/info/InfoResources.h"

#include <QtGlobal>

void initInfoResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(info);
        return true;
    }();
    Q_UNUSED(registered);
}
