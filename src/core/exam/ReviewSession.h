#pragma once

#include "core/Result.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <optional>

class DataSource;
class Database;

// The browsing of one exam's whole answer key, a question at a time, in its
// stored order. It never writes: the key is read-only. Rows are read as the
// candidate reaches them, however large the key.
class ReviewSession final : public QObject
{
    Q_OBJECT

public:
    ReviewSession(Database &database, int exam, QObject *parent = nullptr);
    ~ReviewSession() override;

    // Opens the key on its first question.
    Result<void> open();

    int exam() const { return m_exam; }
    DataSource &key() { return *m_key; }
    // Of the question on screen, counted from 0; its number is one more (1
    // also for a key without questions).
    int position() const;
    int questionNumber() const { return std::max(position(), 0) + 1; }
    std::optional<QString> exhibit() const;

    // One question on or back; at the last (first) question the candidate
    // stays there. Fails only when there is no question to move from.
    Result<void> next();
    Result<void> previous();
    Result<void> first();

private:
    int m_exam;
    DataSource *m_key;
};
