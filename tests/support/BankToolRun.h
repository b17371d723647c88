#pragma once

// One run of the bank tool inside the test, as its command line would make
// it; for tests that link the bank tool's library.
#include "BankTool.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct RunResult {
    int code = -1;
    QString out;
    QString err;
};

inline RunResult runTool(const QStringList &arguments)
{
    RunResult result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = banktool::runTool(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}
