#include "core/db/RandomDraw.h"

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
    QSqlDatabase db = database.connection();
    const auto rollbackWith = [&](const QString &what, const QSqlQuery &query) {
        const QString message = sqlErrorText(query.lastError());
        db.rollback();
        return failed(QStringLiteral("%1 in %2: %3").arg(what, database.describedLocation(), message));
    };
    if (!db.transaction())
        return failed(QStringLiteral("The question database %1 could not be changed: %2")
                          .arg(database.describedLocation(), sqlErrorText(db.lastError())));
    QSqlQuery write(db);
    if (!write.exec(statements::resetMarksStatement(exam)))
        return rollbackWith(QStringLiteral("The marks of exam %1 could not be cleared").arg(exam), write);
    write.prepare(statements::clearReviewMarksStatement());
    write.addBindValue(exam);
    if (!write.exec())
        return rollbackWith(QStringLiteral("The review marks of exam %1 could not be cleared").arg(exam), write);
    if (!write.exec(statements::clearAllProgressStatement()))
        return rollbackWith(QStringLiteral("The progress of the last exam could not be cleared"), write);
    if (!write.exec(statements::clearDrawStatement()))
        return rollbackWith(QStringLiteral("The last draw could not be cleared"), write);
    write.prepare(QStringLiteral("INSERT INTO tblRandom (sl_no, ID) VALUES (?, ?)"));
    for (qsizetype k = 0; k < ids.size(); ++k) {
        write.addBindValue(qint64(k + 1));
        write.addBindValue(ids[k]);
        if (!write.exec())
            return rollbackWith(QStringLiteral("The draw could not be stored"), write);
    }
    if (!db.commit())
        return failed(QStringLiteral("The question database %1 could not be changed: %2")
                          .arg(database.describedLocation(), sqlErrorText(db.lastError())));
    return {};
}

} // namespace

Result<DrawnQuestions> drawRandomQuestions(Database &database, int exam, int questionCount, QRandomGenerator &random)
{
    const QString sheet = bank::answerSheetTable(exam);
    if (sheet.isEmpty() || questionCount < 0)
        return failed(QStringLiteral("There is no exam number %1.").arg(exam));
    if (Result<void> opened = database.open(); !opened)
        return Failure{opened.error()};

    // Every question of the exam, whatever the gaps in its numbering; a draw
    // over the list itself ends in questionCount steps.
    QSqlQuery read(database.connection());
    if (!read.exec(QStringLiteral("SELECT ID FROM %1 WHERE ID IS NOT NULL ORDER BY ID").arg(sheet)))
        return failed(QStringLiteral("The questions of exam %1 could not be read from %2: %3")
                          .arg(exam)
                          .arg(database.describedLocation(), sqlErrorText(read.lastError())));
    QList<qint64> ids;
    QStringList notWhole; // IDs a hand-made or converted table may hold as text
    while (read.next()) {
        bool whole = false;
        const qint64 id = read.value(0).toLongLong(&whole);
        if (whole)
            ids.append(id);
        else if (notWhole.size() < 5)
            notWhole.append(QStringLiteral("\"%1\"").arg(read.value(0).toString()));
        else if (notWhole.size() == 5)
            notWhole.append(QStringLiteral("..."));
    }
    read.finish();
    if (!notWhole.isEmpty())
        return failed(QStringLiteral("The questions of exam %1 cannot be drawn: the table %2 in %3 has IDs that are "
                                     "not whole numbers: %4.")
                          .arg(exam)
                          .arg(sheet, database.describedLocation(), notWhole.join(QStringLiteral(", "))));

    const bool tooFew = ids.size() < questionCount;
    if (!tooFew) {
        // A partial shuffle: position k takes one of the IDs not yet drawn.
        for (int k = 0; k < questionCount; ++k) {
            const qsizetype pick = k + qsizetype(random.bounded(quint64(ids.size() - k)));
            std::swap(ids[k], ids[pick]);
        }
        ids.resize(questionCount);
    }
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

    // A question taken out of the bank since it was answered is left out.
    QSqlQuery read(database.connection());
    if (!read.exec(QStringLiteral("SELECT ID FROM %1 WHERE ID IS NOT NULL").arg(sheet)))
        return failed(QStringLiteral("The questions of exam %1 could not be read from %2: %3")
                          .arg(exam)
                          .arg(database.describedLocation(), sqlErrorText(read.lastError())));
    QSet<qint64> inBank;
    while (read.next())
        inBank.insert(read.value(0).toLongLong());
    read.finish();
    QList<qint64> drawn;
    QSet<qint64> taken;
    for (const qint64 id : ids) {
        if (inBank.contains(id) && !taken.contains(id)) {
            drawn.append(id);
            taken.insert(id);
        }
    }

    if (Result<void> stored = storeDraw(database, exam, drawn); !stored)
        return Failure{stored.error()};
    if (drawn.isEmpty())
        return DrawnQuestions{{}, true};
    return DrawnQuestions{drawn, false};
}
