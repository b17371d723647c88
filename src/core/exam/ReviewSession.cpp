/*
 * Wraps a read-only DataSource over one exam's answer key, which open() loads from the exam's
 * answer key query. Moves and the position go straight to that source.
 */
#include "core/exam/ReviewSession.h"

#include "core/db/DataSource.h"
#include "core/db/Statements.h"
#include "core/exam/QuestionRules.h"

ReviewSession::ReviewSession(Database &database, int exam, QObject *parent)
    : QObject(parent)
    , m_exam(exam)
    , m_key(new DataSource(database, DataSource::Mode::ReadOnly, this))
{
}

ReviewSession::~ReviewSession() = default;

Result<void> ReviewSession::open()
{
    return m_key->setRecordSource(statements::answerKeyQuery(m_exam));
}

int ReviewSession::position() const
{
    return m_key->position();
}

std::optional<QString> ReviewSession::exhibit() const
{
    return questions::exhibitOf(*m_key);
}

Result<void> ReviewSession::next()
{
    return m_key->stepForward();
}

Result<void> ReviewSession::previous()
{
    return m_key->stepBack();
}

Result<void> ReviewSession::first()
{
    return m_key->moveFirst();
}
