#include "core/db/RandomDraw.h"

#include "core/db/BankSchema.h"
#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/SqlError.h"
#include "core/db/Statements.h"

#include <QList>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

Failure failed(const QString &text)
{
    return {text};
}

// Clears what the last exam left (its marks, review marks and progress, and
// the draw) and stores the IDs as the new draw, sl_no 1.. in their order, all
// in one transaction: an exam starts on all of it or on none.
Result<void> storeDraw(Database &database, int exam, const QList<qint64> &ids)
{
    return database.inTransaction([&]() -> Result<void> {
        QSqlQuery write(database.connection());
        const auto failedWith = [&](const QString &what) {
            return failed(QStringLiteral("%1 in %2: %3")
                              .arg(what, database.describedLocation(), sqlErrorText(write.lastError())));
        };
        if (!write.exec(statements::resetMarksStatement(exam)))
            return failedWith(QStringLiteral("The marks of exam %1 could not be cleared").arg(exam));
        write.prepare(statements::clearReviewMarksStatement());
        write.addBindValue(exam);
        if (!write.exec())
            return failedWith(QStringLiteral("The review marks of exam %1 could not be cleared").arg(exam));
        write.prepare(statements::clearStrikesStatement());
        write.addBindValue(exam);
        if (!write.exec())
            return failedWith(QStringLiteral("The struck-out choices of exam %1 could not be cleared").arg(exam));
        if (!write.exec(statements::clearAllProgressStatement()))
            return failedWith(QStringLiteral("The progress of the last exam could not be cleared"));
        if (!write.exec(statements::clearDrawStatement()))
            return failedWith(QStringLiteral("The last draw could not be cleared"));
        write.prepare(statements::appendDrawStatement());
        for (qsizetype k = 0; k < ids.size(); ++k) {
            write.addBindValue(qint64(k + 1));
            write.addBindValue(ids[k]);
            if (!write.exec())
                return failedWith(QStringLiteral("The draw could not be stored"));
        }
        return {};
    });
}

// A query with bound values, run; false with the engine's reason in lastError().
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values = {})
{
    if (!query.prepare(sql))
        return false;
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// The IDs of a table that are no whole numbers, "\"Q1\", \"Q2\"" (five at most);
// empty when there are none. A hand-made or converted table may hold them.
Result<QStringList> notWholeIds(QSqlQuery &query, const QString &sheet)
{
    if (!run(query, QStringLiteral("SELECT ID FROM %1 WHERE typeof(ID) IN ('text', 'blob')"
                                   " AND NOT CAST(ID AS INTEGER) = ID ORDER BY ID LIMIT 6")
                        .arg(sheet)))
        return Failure{sqlErrorText(query.lastError())};
    QStringList found;
    while (query.next())
        found.append(found.size() < 5 ? QStringLiteral("\"%1\"").arg(query.value(0).toString())
                                      : QStringLiteral("..."));
    return found;
}

// Whether a lookup by ID reads an index: the row key, or an index that starts
// with ID (not a partial one, which holds only some rows).
bool idsAreIndexed(Database &database, QSqlQuery &query, const QString &sheet)
{
    if (database.idIsRowKey(sheet))
        return true;
    QStringList indexes;
    if (!run(query, QStringLiteral("PRAGMA index_list(%1)").arg(sheet)))
        return false;
    while (query.next()) {
        if (query.value(4).toInt() == 0)
            indexes.append(query.value(1).toString());
    }
    for (const QString &index : std::as_const(indexes)) {
        if (run(query, QStringLiteral("PRAGMA index_info(%1)").arg(bank::quoted(index))) && query.next()
            && query.value(2).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Draws by lookups: a number between the lowest and the highest ID is taken
// when a question has it and it is not drawn yet, so each ID is equally likely
// and the IDs are never read whole. Gives up (an empty list) when the numbering
// has so many gaps that the lookups would take long (64 for each question at most);
// the caller then draws by rank.
Result<QList<qint64>> drawByLookup(QSqlQuery &query, const QString &sheet, int questionCount, QRandomGenerator &random)
{
    qint64 bounds[2] = {0, 0};
    const char *ends[2] = {"min", "max"}; // one aggregate each: the engine reads one end of the key
    for (int end = 0; end < 2; ++end) {
        if (!run(query, QStringLiteral("SELECT %1(ID) FROM %2").arg(QLatin1String(ends[end]), sheet)))
            return Failure{sqlErrorText(query.lastError())};
        if (!query.next() || query.value(0).isNull())
            return QList<qint64>{};
        bounds[end] = query.value(0).toLongLong();
    }
    const quint64 span = quint64(bounds[1]) - quint64(bounds[0]) + 1; // 0: the whole range of 64 bits
    QList<qint64> drawn;
    QSet<qint64> taken;
    if (!query.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(sheet)))
        return Failure{sqlErrorText(query.lastError())};
    // Gives up when fewer than one lookup in 64 finds a question, judged after 256.
    for (int tries = 1; drawn.size() < questionCount; ++tries) {
        if (tries > 256 && drawn.size() * 64 < tries)
            return QList<qint64>{};
        const qint64 id = qint64(quint64(bounds[0]) + (span == 0 ? random.generate64() : random.bounded(span)));
        if (taken.contains(id))
            continue;
        query.addBindValue(id);
        if (!query.exec())
            return Failure{sqlErrorText(query.lastError())};
        if (query.next()) {
            drawn.append(id);
            taken.insert(id);
        }
        query.finish();
    }
    return drawn.size() == questionCount ? drawn : QList<qint64>{};
}

// Draws by rank: questionCount distinct ranks among the IDs, each set equally
// likely, read in one pass over the IDs in order, then put in a random order.
// Reads every ID once but keeps only the drawn ones; empty when there are too few.
Result<QList<qint64>> drawByRank(QSqlQuery &query, const QString &sheet, int questionCount, QRandomGenerator &random)
{
    if (!run(query, QStringLiteral("SELECT count(DISTINCT ID) FROM %1").arg(sheet)) || !query.next())
        return Failure{sqlErrorText(query.lastError())};
    const qint64 count = query.value(0).toLongLong();
    if (count < questionCount)
        return QList<qint64>{};
    // Floyd's choice of a set of ranks, every set equally likely.
    QSet<qint64> ranks;
    for (qint64 j = count - questionCount; j < count; ++j) {
        const qint64 pick = qint64(random.bounded(quint64(j + 1)));
        ranks.insert(ranks.contains(pick) ? j : pick);
    }
    if (!run(query, QStringLiteral("SELECT DISTINCT ID FROM %1 WHERE ID IS NOT NULL ORDER BY ID").arg(sheet)))
        return Failure{sqlErrorText(query.lastError())};
    QList<qint64> drawn;
    for (qint64 rank = 0; drawn.size() < questionCount && query.next(); ++rank) {
        if (ranks.contains(rank))
            drawn.append(query.value(0).toLongLong());
    }
    query.finish();
    for (qsizetype k = drawn.size() - 1; k > 0; --k)
        std::swap(drawn[k], drawn[qsizetype(random.bounded(quint64(k + 1)))]);
    return drawn;
}

} // namespace

Result<DrawnQuestions> drawRandomQuestions(Database &database, int exam, int questionCount, QRandomGenerator &random)
{
    const QString sheet = bank::answerSheetTable(exam);
    if (sheet.isEmpty() || questionCount < 0)
        return failed(QStringLiteral("There is no exam number %1.").arg(exam));
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};

    const auto unreadable = [&](const QString &reason) {
        return failed(QStringLiteral("The questions of exam %1 could not be read from %2: %3")
                          .arg(exam)
                          .arg(database.describedLocation(), reason));
    };
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    if (!database.idIsRowKey(sheet)) {
        const Result<QStringList> notWhole = notWholeIds(read, sheet);
        if (!notWhole)
            return unreadable(notWhole.error());
        if (!notWhole->isEmpty())
            return failed(QStringLiteral("The questions of exam %1 cannot be drawn: the table %2 in %3 has IDs "
                                         "that are not whole numbers: %4.")
                              .arg(exam)
                              .arg(sheet, database.describedLocation(), notWhole->join(QStringLiteral(", "))));
    }
    // Enough questions? Counted no further than needed.
    if (!run(read, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE ID IS NOT NULL LIMIT ?)").arg(sheet),
             {questionCount})
        || !read.next())
        return unreadable(sqlErrorText(read.lastError()));
    bool tooFew = read.value(0).toInt() < questionCount;
    read.finish();
    QList<qint64> ids;
    if (!tooFew && questionCount > 0) {
        Result<QList<qint64>> drawn = QList<qint64>{};
        if (idsAreIndexed(database, read, sheet))
            drawn = drawByLookup(read, sheet, questionCount, random);
        if (drawn && drawn->isEmpty())
            drawn = drawByRank(read, sheet, questionCount, random);
        if (!drawn)
            return unreadable(drawn.error());
        ids = *drawn;
        tooFew = ids.size() < questionCount;
    }
    read.finish();

    if (Result<void> stored = storeDraw(database, exam, tooFew ? QList<qint64>() : ids); !stored)
        return Failure{stored.error()};
    if (tooFew)
        return DrawnQuestions{{}, true};
    return DrawnQuestions{ids, false};
}

Result<DrawnQuestions> drawGivenQuestions(Database &database, int exam, const QList<qint64> &ids)
{
    const QString sheet = bank::answerSheetTable(exam);
    if (sheet.isEmpty())
        return failed(QStringLiteral("There is no exam number %1.").arg(exam));
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};

    // A question taken out of the bank since it was answered is left out;
    // each is looked up by its ID, the table is not read whole.
    QSqlQuery read(database.connection());
    read.setForwardOnly(true);
    const auto unreadable = [&] {
        return failed(QStringLiteral("The questions of exam %1 could not be read from %2: %3")
                          .arg(exam)
                          .arg(database.describedLocation(), sqlErrorText(read.lastError())));
    };
    if (!read.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE ID = ?").arg(sheet)))
        return unreadable();
    QList<qint64> drawn;
    QSet<qint64> taken;
    for (const qint64 id : ids) {
        if (taken.contains(id))
            continue;
        read.addBindValue(id);
        if (!read.exec())
            return unreadable();
        if (read.next()) {
            drawn.append(id);
            taken.insert(id);
        }
        read.finish();
    }

    if (Result<void> stored = storeDraw(database, exam, drawn); !stored)
        return Failure{stored.error()};
    if (drawn.isEmpty())
        return DrawnQuestions{{}, true};
    return DrawnQuestions{drawn, false};
}
