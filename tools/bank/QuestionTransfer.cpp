/*
 * Moves questions between files and an exam in a bank. addCommand reads the file and converts it
 * to UTF-8, detects the format and parses it. It then refuses questions the bank cannot hold and
 * numbers the rest after the exam's highest ID. Pictures are written beside the bank first, then
 * every row is stored through one execInTransaction call, and the written pictures are removed if
 * that fails. readExam reads an exam's answer key without changing the bank, and exportCommand
 * turns the result into a chosen format and saves it. Both commands return 1 after writing the
 * message to err, and 0 on success.
 */
#include "QuestionTransfer.h"

#include "BankTool.h"
#include "BankWriter.h"
#include "formats/Encoding.h"
#include "formats/FormatList.h"
#include "formats/Picture.h"

#include "core/db/Database.h"
#include "core/db/ExamTables.h"
#include "core/db/ExhibitPath.h"
#include "core/db/Objectives.h"
#include "core/db/SqlError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace banktool {
namespace {

// Why the bank cannot hold a question; empty when it can.
QString refusal(const formats::Question &question)
{
    // The checks run in order and the first reason wins; for example, five choices give "5
    // choices: the bank holds four".
    if (question.choices.size() < 2)
        return QStringLiteral("%1 choice(s): a question needs at least two").arg(question.choices.size());
    if (question.choices.size() > kBankChoices)
        return QStringLiteral("%1 choices: the bank holds four").arg(question.choices.size());
    if (!question.right.contains(true))
        return QStringLiteral("no right answer");
    if (question.text.isEmpty())
        return QStringLiteral("no question text");
    return {};
}

// A picture name beside the bank that no file has yet: import-e<exam>-q<id>.<ext>.
QString freePictureName(const QDir &folder, int exam, qint64 id, const formats::Question &question,
                        const QStringList &taken)
{
    // Exam 2, ID 41 and a png picture give "import-e2-q41.png". If that name exists on disk or is
    // in taken, the function tries "-2", then "-3" and so on.
    const QString extension = formats::pictureExtension(question.pictureName, question.picture);
    QString name = QStringLiteral("import-e%1-q%2.%3").arg(exam).arg(id).arg(extension);
    for (int n = 2; folder.exists(name) || taken.contains(name); ++n)
        name = QStringLiteral("import-e%1-q%2-%3.%4").arg(exam).arg(id).arg(n).arg(extension);
    return name;
}

QString singleOrMultiple(const QList<bool> &right)
{
    // Exactly one right choice makes the question single-answer. refusal has already ensured at
    // least one.
    return right.count(true) == 1 ? QStringLiteral("single_answer") : QStringLiteral("multiple_answer");
}

} // namespace

int addCommand(const QString &file, const QString &bankPath, int exam, QTextStream &out, QTextStream &err,
               const QString &encoding)
{
    const QString shownFile = QDir::toNativeSeparators(file);
    // Each fault of the file on a line of its own: "FILE: LINE: what".
    auto inFile = [&](const QString &faults) {
        QStringList lines = faults.split(u'\n');
        for (QString &line : lines)
            line.prepend(shownFile + QStringLiteral(": "));
        return lines.join(u'\n');
    };
    // out is flushed first so its lines come before the error when both streams reach the same
    // terminal.
    auto fail = [&](const QString &what) {
        out.flush();
        err << what << '\n' << "nothing added" << Qt::endl;
        return 1;
    };
    if (!bank::isExamNumber(exam))
        return fail(QStringLiteral("There is no exam %1: exams are 1, 2 and 3.").arg(exam));
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 cannot be read: %2").arg(shownFile, source.errorString()));
    const Result<QByteArray> text = formats::utf8Content(source.readAll(), encoding);
    if (!text)
        return fail(inFile(text.error()));
    const QByteArray &content = *text;
    const formats::Format *format = formats::formatOf(content, file);
    if (!format)
        return fail(
            QStringLiteral("%1: the format is not one of %2")
                .arg(shownFile, formats::oneOf(formats::namesOf(formats::formatList(), &formats::Format::name))));
    Result<formats::Parsed> parsed = format->read(content, QFileInfo(file).absolutePath());
    if (!parsed)
        return fail(inFile(parsed.error()));
    out << QStringLiteral("%1: %2").arg(shownFile, format->name()) << '\n';

    // Parser skips and refusals are merged and sorted by line, so the report follows the file's
    // order.
    QList<formats::Skipped> skipped = parsed->skipped;
    QList<formats::Question> kept;
    for (const formats::Question &question : std::as_const(parsed->questions)) {
        if (const QString why = refusal(question); !why.isEmpty())
            skipped.append({question.line, why});
        else
            kept.append(question);
    }
    std::sort(skipped.begin(), skipped.end(), [](const auto &a, const auto &b) { return a.line < b.line; });

    Database db(QFileInfo(bankPath).absoluteFilePath());
    if (const Result<void> opened = db.open(); !opened)
        return fail(opened.error());
    const QString sheet = bank::answerSheetTable(exam);
    const QString key = bank::answerKeyTable(exam);
    QSqlQuery highest(db.connection());
    // Takes the maximum over both of the exam's tables. When both are empty, max is NULL,
    // toLongLong gives 0 and numbering starts at 1. A sheet maximum of 40 and a key maximum of 42
    // give a firstId of 43.
    if (!highest.exec(
            QStringLiteral("SELECT max(m) FROM (SELECT max(ID) AS m FROM %1 UNION ALL SELECT max(ID) FROM %2)")
                .arg(sheet, key))
        || !highest.next())
        return fail(
            QStringLiteral("The IDs of exam %1 cannot be read: %2").arg(exam).arg(sqlErrorText(highest.lastError())));
    const qint64 firstId = highest.value(0).toLongLong() + 1;
    // Releases the result set before the rows are written below.
    highest.finish();

    // The pictures are written first and removed again when the rows cannot be.
    const QDir folder = QFileInfo(bankPath).absoluteDir();
    QStringList written;
    auto removeWritten = [&] {
        for (const QString &name : std::as_const(written))
            QFile::remove(folder.filePath(name));
    };
    QList<Database::Statement> rows;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const formats::Question &question = kept[i];
        // IDs are consecutive in the order of the kept questions.
        const qint64 id = firstId + i;
        QString diagram;
        if (!question.picture.isEmpty()) {
            diagram = freePictureName(folder, exam, id, question, written);
            // QSaveFile writes to a temporary file and renames it only on commit, so a failed
            // write leaves no partial picture under that name.
            QSaveFile picture(folder.filePath(diagram));
            if (!picture.open(QIODevice::WriteOnly) || picture.write(question.picture) != question.picture.size()
                || !picture.commit()) {
                // Only pictures already committed are in written, so those are the ones removed.
                removeWritten();
                return fail(QStringLiteral("The picture %1 cannot be written: %2").arg(diagram, picture.errorString()));
            }
            written.append(diagram);
        }
        rows.append(questionStatements(exam, {id, question.text, question.choices, question.right, question.explanation,
                                              diagram, singleOrMultiple(question.right), question.objective}));
    }
    // No text reaches out about the questions until the rows are stored, so a failed import
    // reports only the error and "nothing added".
    if (const Result<void> stored = db.execInTransaction(rows); !stored) {
        removeWritten();
        return fail(stored.error());
    }
    db.close();

    for (const formats::Skipped &remark : std::as_const(parsed->remarks))
        out << QStringLiteral("%1:%2: %3").arg(shownFile).arg(remark.line).arg(remark.why) << '\n';
    for (const formats::Skipped &skip : std::as_const(skipped))
        out << QStringLiteral("%1:%2: skipped: %3").arg(shownFile).arg(skip.line).arg(skip.why) << '\n';
    if (kept.isEmpty())
        out << QStringLiteral("added no questions to exam %1").arg(exam) << '\n';
    else
        out << QStringLiteral("added %1 questions to exam %2 (IDs %3 to %4), %5 skipped")
                   .arg(kept.size())
                   .arg(exam)
                   .arg(firstId)
                   .arg(firstId + kept.size() - 1)
                   .arg(skipped.size())
            << '\n';
    printCheck(bankPath, out);
    return 0;
}

Result<QList<formats::Question>> readExam(const QString &bankPath, int exam)
{
    if (!bank::isExamNumber(exam))
        return Failure{QStringLiteral("There is no exam %1: exams are 1, 2 and 3.").arg(exam)};
    // Read-only: an export never changes the bank.
    if (!QFileInfo(bankPath).isFile())
        return Failure{QStringLiteral("The question bank %1 was not found.").arg(QDir::toNativeSeparators(bankPath))};
    const QDir folder = QFileInfo(bankPath).absoluteDir();
    QList<formats::Question> questions;
    const Result<void> read =
        Database(QFileInfo(bankPath).absoluteFilePath()).readOnly([&](QSqlDatabase &db) -> Result<void> {
            const Result<QHash<qint64, QString>> objectiveOf = objectives::ofQuestions(db, exam);
            if (!objectiveOf)
                return Failure{objectiveOf.error()};
            QSqlQuery rows(db);
            rows.setForwardOnly(true);
            // Column positions used below: 0 is the question, 1 to 4 the answers, 5 to 8 the
            // marks, 9 the explanation, 10 the diagram and 11 the ID. Ordering by rowid keeps
            // insertion order.
            if (!rows.exec(QStringLiteral("SELECT question, answer1, answer2, answer3, answer4, correctanswer1, "
                                          "correctanswer2, correctanswer3, correctanswer4, explanation, diagram1, ID "
                                          "FROM %1 ORDER BY rowid")
                               .arg(bank::answerKeyTable(exam))))
                return Failure{
                    QStringLiteral("Exam %1 cannot be read: %2").arg(exam).arg(sqlErrorText(rows.lastError()))};
            while (rows.next()) {
                formats::Question question;
                question.text = rows.value(0).toString();
                // Empty choices at the end are slots the question does not use.
                int used = kBankChoices;
                // Trims trailing slots whose answer is empty and whose mark is 0. Answers "A",
                // "B", "", "" with marks 1, 0, 0, 0 give two choices. An empty choice in the
                // middle, or an empty trailing one marked right, is kept.
                while (used > 0 && rows.value(used).toString().isEmpty() && rows.value(4 + used).toLongLong() == 0)
                    --used;
                for (int k = 1; k <= used; ++k) {
                    question.choices.append(rows.value(k).toString());
                    question.right.append(rows.value(4 + k).toLongLong() != 0);
                }
                question.explanation = rows.value(9).toString();
                // Questions missing from the objectives map get an empty objective.
                question.objective = objectiveOf->value(rows.value(11).toLongLong());
                if (const QString diagram = rows.value(10).toString(); !diagram.isEmpty()) {
                    // Only a picture inside the bank's folder, and only a regular file, is read.
                    const Result<std::unique_ptr<QFile>> picture = bank::openExhibit(folder.path(), diagram);
                    if (!picture)
                        return Failure{
                            QStringLiteral("The picture of exam %1 is refused: %2").arg(exam).arg(picture.error())};
                    question.picture = (*picture)->readAll();
                    // Backslashes become slashes first so fileName also strips folders written
                    // with backslashes: "pics\net.png" gives "net.png".
                    question.pictureName =
                        QFileInfo(QString(diagram).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
                }
                questions.append(question);
            }
            return {};
        });
    if (!read)
        return Failure{read.error()};
    return questions;
}

int exportCommand(const QString &bankPath, int exam, const QString &format, const QString &outPath, QTextStream &out,
                  QTextStream &err)
{
    auto fail = [&](const QString &what) {
        out.flush();
        err << what << Qt::endl;
        return 1;
    };
    const formats::Format *writer = formats::writerNamed(format);
    if (!writer)
        return fail(
            QStringLiteral("The format %1 is not known: use %2.")
                .arg(format, formats::oneOf(formats::namesOf(formats::writers(), &formats::Format::shortName))));
    const Result<QList<formats::Question>> questions = readExam(bankPath, exam);
    if (!questions)
        return fail(questions.error());
    // The writer is given the output file's folder along with the questions.
    const Result<QByteArray> written = writer->write(*questions, QFileInfo(outPath).absolutePath());
    if (!written)
        return fail(written.error());
    const QByteArray &bytes = *written;
    QSaveFile file(outPath);
    // Through QSaveFile, an existing file at outPath is replaced only when commit succeeds.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(
            QStringLiteral("%1 cannot be written: %2").arg(QDir::toNativeSeparators(outPath), file.errorString()));
    out << QStringLiteral("wrote %1 questions of exam %2 to %3")
               .arg(questions->size())
               .arg(exam)
               .arg(QDir::toNativeSeparators(outPath))
        << Qt::endl;
    return 0;
}

} // namespace banktool
