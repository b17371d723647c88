/*
 * Keeps an exam's shape in its bank. begin() replaces the stored options and clears the question
 * choices together, and find() reads the shape back without writing. readChoices() and
 * storeChoices() carry each shown question's slot order as four-digit text, along with its checked
 * flag. drawOrder() shuffles the slots of a question shown for the first time, and readKey() gives
 * the right choices by the bank's slots.
 */
#include "core/exam/ExamShape.h"

#include "core/db/Database.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>

namespace examshape {
namespace {

// "3142", and back; a stored text that is no order of the four slots reads as the bank's order.
QString orderText(const std::array<int, 4> &order)
{
    QString text;
    for (const int slot : order)
        text += QString::number(slot);
    return text;
}

// Digits come from at most four characters, and a non-digit gives -1. The order is kept only when
// the text is exactly four long and its values, sorted, are 1 to 4. So "3142" gives {3, 1, 4, 2},
// while "3312" (sorted {1, 2, 3, 3}) and "31425" both read as {1, 2, 3, 4}.
std::array<int, 4> orderFrom(const QString &text)
{
    std::array<int, 4> order{};
    for (int k = 0; k < 4 && k < text.size(); ++k)
        order[k] = text.at(k).digitValue();
    std::array<int, 4> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    if (text.size() != 4 || sorted != std::array<int, 4>{1, 2, 3, 4})
        return {1, 2, 3, 4};
    return order;
}

Failure readFailure(Database &database, int exam, const QSqlQuery &query)
{
    return Failure{QStringLiteral("The options of exam %1 could not be read from %2: %3")
                       .arg(exam)
                       .arg(database.describedLocation(), sqlErrorText(query.lastError()))};
}

} // namespace

Result<void> begin(Database &database, int exam, const ExamShape &shape)
{
    // Both statements run in one transaction, so the new options and the cleared choices are
    // written together or not at all.
    return database.execInTransaction(
        {{statements::clearQuestionChoicesStatement(), {exam}},
         {statements::storeExamOptionsStatement(),
          QVariantList{exam, int(shape.set)} + examoptions::storedValues(shape.options)}});
}

Result<std::optional<ExamShape>> find(Database &database, int exam)
{
    std::optional<ExamShape> found;
    const Result<void> read = database.readOnly([&](QSqlDatabase &db) -> Result<void> {
        // A bank without the table gives no shape rather than a failure.
        if (!db.tables().contains(QStringLiteral("exam_options"), Qt::CaseInsensitive))
            return {};
        QSqlQuery query(db);
        query.prepare(statements::examOptionsQuery());
        query.addBindValue(exam);
        if (!query.exec())
            return readFailure(database, exam, query);
        if (query.next()) {
            const int set = query.value(0).toInt(); // a number this program does not know reads as a draw
            // The row's options pass through checked(); of the set numbers, only Missed and Due
            // are kept, and any other becomes Drawn.
            found = ExamShape{examoptions::fromRow(query, 1).checked(),
                              set == int(QuestionSet::Missed) || set == int(QuestionSet::Due) ? QuestionSet(set)
                                                                                              : QuestionSet::Drawn};
        }
        return {};
    });
    if (!read)
        return Failure{read.error()};
    return found;
}

Result<QHash<qint64, QuestionChoices>> readChoices(Database &database, int exam)
{
    QSqlQuery query(database.connection());
    query.prepare(statements::questionChoicesQuery());
    query.addBindValue(exam);
    if (!query.exec())
        return readFailure(database, exam, query);
    QHash<qint64, QuestionChoices> choices;
    while (query.next())
        choices.insert(query.value(0).toLongLong(),
                       {orderFrom(query.value(1).toString()), query.value(2).toLongLong() != 0});
    return choices;
}

Result<void> storeChoices(Database &database, int exam, qint64 id, const QuestionChoices &choices)
{
    return database.exec(statements::storeQuestionChoicesStatement(),
                         {exam, id, orderText(choices.order), choices.checked});
}

std::array<int, 4> drawOrder(QRandomGenerator &random)
{
    std::array<int, 4> order{1, 2, 3, 4};
    // Each step swaps slot k with one of positions 0..k, so all 24 orders are equally likely. With
    // draws 1, 0, 1 the order goes {1, 4, 3, 2}, then {3, 4, 1, 2}, then stays {3, 4, 1, 2}.
    for (int k = 3; k > 0; --k)
        std::swap(order[k], order[random.bounded(k + 1)]);
    return order;
}

Result<std::array<bool, 4>> readKey(Database &database, int exam, qint64 id)
{
    QSqlQuery query(database.connection());
    query.prepare(statements::questionKeyQuery(exam));
    query.addBindValue(id);
    // A question missing from the key fails just as a failed query does.
    if (!query.exec() || !query.next())
        return Failure{QStringLiteral("The answer of question %1 could not be read from %2: %3")
                           .arg(id)
                           .arg(database.describedLocation(), sqlErrorText(query.lastError()))};
    std::array<bool, 4> key{};
    for (int k = 0; k < 4; ++k)
        key[k] = query.value(QStringLiteral("correctanswer%1").arg(k + 1)).toLongLong() != 0;
    return key;
}

} // namespace examshape
