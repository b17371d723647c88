/*
 * Builds a fixed list of exam positions at construction and walks an index over it; current() maps
 * the index back to a position. Later answers or marks do not change the list.
 */
#include "core/exam/ReviewSet.h"

#include "core/exam/ExamSession.h"

ReviewSet::ReviewSet(const ExamSession &session, Kind kind)
    : m_kind(kind)
{
    // The loop runs in ascending order, so positions are unique and in exam order, and moveTo's
    // indexOf finds the single entry.
    for (int position = 0; position < session.questionCount(); ++position) {
        const bool wanted = kind == Kind::All || (kind == Kind::Unanswered && !session.isAnswered(position))
                            || (kind == Kind::Marked && session.isMarkedForReview(position));
        if (wanted)
            m_positions.append(position);
    }
}

bool ReviewSet::step(int by)
{
    const int next = m_index + by;
    // An out-of-range step leaves the index where it was; on an empty set every step fails.
    if (next < 0 || next >= m_positions.size())
        return false;
    m_index = next;
    return true;
}

bool ReviewSet::moveTo(int position)
{
    const qsizetype found = m_positions.indexOf(position);
    if (found < 0)
        return false;
    m_index = int(found);
    return true;
}

QString ReviewSet::line() const
{
    const char *what = m_kind == Kind::All          ? "all questions"
                       : m_kind == Kind::Unanswered ? "unanswered questions"
                                                    : "marked questions";
    return QStringLiteral("Reviewing %1: %2 of %3").arg(QLatin1String(what)).arg(m_index + 1).arg(size());
}
