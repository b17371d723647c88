#pragma once

#include <QList>
#include <QString>

class ExamSession;

// The questions the review screen sends the candidate back to: all of the
// exam, the unanswered or the marked ones, as they were when the set was
// chosen, stepped through in the exam's order.
class ReviewSet
{
public:
    enum class Kind { All, Unanswered, Marked };

    ReviewSet() = default;
    ReviewSet(const ExamSession &session, Kind kind);

    bool isEmpty() const { return m_positions.isEmpty(); }
    int size() const { return int(m_positions.size()); }
    // The exam position of the question the set is on.
    int current() const { return m_positions.value(m_index, -1); }

    // Steps to the next or the previous question of the set; false at its ends.
    bool step(int by);
    // Puts the set on a question of the exam; false when it is not in the set.
    bool moveTo(int position);

    // "Reviewing unanswered questions: 3 of 7".
    QString line() const;

private:
    Kind m_kind = Kind::All;
    QList<int> m_positions;
    int m_index = 0;
};
