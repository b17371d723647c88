#pragma once

#include "formats/Question.h"

// The faults of a file, each "LINE: what": a reader goes on past a fault, so
// that one run tells the author every fault of the file (up to a limit).
namespace formats {

class Faults
{
public:
    // A fault as faultAt makes it: "LINE: what".
    void add(const QString &fault);
    // parsed when no fault was found, else every fault, a line each.
    Result<Parsed> result(Parsed parsed) const;

private:
    static constexpr qsizetype kMostTold = 20;
    QStringList m_faults;
    qsizetype m_more = 0;
};

} // namespace formats
