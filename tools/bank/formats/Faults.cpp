/*
 * Keeps the first kMostTold faults and only counts the rest, so that result reports at most twenty
 * faults and then one line with the number left untold.
 */
#include "formats/Faults.h"

namespace formats {

void Faults::add(const QString &fault)
{
    if (m_faults.size() < kMostTold)
        m_faults.append(fault);
    else
        ++m_more;
}

Result<Parsed> Faults::result(Parsed parsed) const
{
    if (m_faults.isEmpty())
        return parsed;
    QStringList told = m_faults;
    if (m_more > 0)
        told.append(QStringLiteral("and %1 more faults").arg(m_more));
    return Failure{told.join(u'\n')};
}

} // namespace formats
