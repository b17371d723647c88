/*
 * Runs the varnex_bank commands from the argument list: runTool sends "room" to roomCommand, or
 * finds the command in a static table whose entries check the argument count and call one of the
 * command functions. build loads and checks the YAML bank and draws each exhibit, and stops on any
 * error before writing anything. It writes the bank into a temporary file beside the target, then
 * each picture, then renames the temporary file over the bank file, so an existing bank file stays
 * as it was until that last step. check and import both use checkBank, which reads exhibit
 * pictures through readPicture.
 */
#include "BankTool.h"

#include "BankSource.h"
#include "BankWriter.h"
#include "ExhibitDrawer.h"
#include "QuestionTransfer.h"
#include "RoomCommands.h"
#include "formats/FormatList.h"

#include "core/db/BankCheck.h"
#include "core/db/BankSchema.h"
#include "core/db/ExhibitPath.h"
#include "core/db/JetImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <filesystem>
#include <functional>

namespace banktool {

namespace {

// Removes a half-written bank file unless released.
class TemporaryBank
{
public:
    // Clears any file left at this path, and its "-journal" companion, so the bank is always
    // written into a fresh file.
    explicit TemporaryBank(QString path)
        : m_path(std::move(path))
    {
        removeFiles();
    }
    // Until release() is called, every early return of buildCommand deletes the half-written bank
    // here.
    ~TemporaryBank()
    {
        if (!m_released)
            removeFiles();
    }
    // Copying is deleted so that only one object removes the path.
    TemporaryBank(const TemporaryBank &) = delete;
    TemporaryBank &operator=(const TemporaryBank &) = delete;

    const QString &path() const { return m_path; }
    // Called only after the rename, when the bank no longer lives under this path, so the
    // destructor must leave it alone.
    void release() { m_released = true; }

private:
    void removeFiles()
    {
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }

    QString m_path;
    bool m_released = false;
};

// An exhibit's file name and its drawn image, kept so that all drawing finishes before anything is
// written.
struct Picture {
    QString file;
    QImage image;
};

} // namespace

int buildCommand(const QString &bankDir, const QString &outDir, QTextStream &out, QTextStream &err)
{
    if (!QFileInfo(bankDir).isDir()) {
        err << bankDir << ": no such folder" << Qt::endl;
        return 1;
    }

    LoadResult loaded = loadBankSource(bankDir);
    QList<Picture> pictures;
    // Exhibits are drawn only when loading found no error, and drawExhibit may add diagnostics of
    // its own. A null image adds an error but is still kept, because the error count below stops
    // the build anyway.
    if (loaded.ok()) {
        for (const Exhibit &exhibit : std::as_const(loaded.source.exhibits)) {
            QImage image = drawExhibit(exhibit, &loaded.diagnostics);
            if (image.isNull())
                loaded.diagnostics.append(
                    {exhibit.where, QStringLiteral("%1: the picture cannot be made").arg(exhibit.file)});
            pictures.append({exhibit.file, image});
        }
    }
    // Warnings are printed but not counted: two warnings and one error print "1 error; nothing
    // written" and give 1.
    int errors = 0;
    for (const Diagnostic &d : std::as_const(loaded.diagnostics)) {
        err << d.text() << '\n';
        errors += d.warning ? 0 : 1;
    }
    if (errors > 0) {
        err << (errors == 1 ? QStringLiteral("1 error") : QStringLiteral("%1 errors").arg(errors))
            << "; nothing written" << Qt::endl;
        return 1;
    }

    const QDir target(outDir);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(outDir)) {
        err << outDir << ": the folder cannot be made" << Qt::endl;
        return 1;
    }
    const QString bankPath = target.filePath(QString::fromLatin1(bank::kDatabaseFileName));
    // A hidden name carrying the process id, such as ".<bank file name>-4242.tmp", so two builds
    // into one folder never share a temporary file.
    TemporaryBank temporary(target.filePath(QStringLiteral(".%1-%2.tmp")
                                                .arg(QString::fromLatin1(bank::kDatabaseFileName))
                                                .arg(QCoreApplication::applicationPid())));
    QString error;
    // On failure the TemporaryBank destructor removes the partial file.
    if (!writeBankFile(loaded.source, temporary.path(), &error)) {
        err << error << '\n' << "nothing written" << Qt::endl;
        return 1;
    }

    // Pictures are written before the rename, so a failing picture leaves the old bank file in
    // place. QSaveFile makes each picture appear whole or not at all, but pictures already
    // committed stay.
    for (const Picture &picture : std::as_const(pictures)) {
        QSaveFile file(target.filePath(picture.file));
        if (!file.open(QIODevice::WriteOnly) || !picture.image.save(&file, "PNG") || !file.commit()) {
            err << target.filePath(picture.file) << ": cannot be written: " << file.errorString() << '\n'
                << "the bank file was not replaced" << Qt::endl;
            return 1;
        }
    }

    // The error_code overload reports a failed rename instead of throwing, and QFile::encodeName
    // turns the paths into the local 8-bit form that std::filesystem takes.
    std::error_code failure;
    std::filesystem::rename(QFile::encodeName(temporary.path()).toStdString(),
                            QFile::encodeName(bankPath).toStdString(), failure);
    if (failure) {
        err << bankPath << ": cannot be replaced: " << QString::fromStdString(failure.message()) << Qt::endl;
        return 1;
    }
    temporary.release();

    // Runs only after the bank is in place: one summary line per exam, counting multiple-answer
    // questions and questions with an exhibit.
    for (const Exam &exam : std::as_const(loaded.source.exams)) {
        int multiple = 0;
        int exhibits = 0;
        for (const Question &q : exam.questions) {
            multiple += q.isMultipleAnswer() ? 1 : 0;
            exhibits += q.exhibit.isEmpty() ? 0 : 1;
        }
        out << QStringLiteral("exam %1: %2 questions, %3 multiple-answer, %4 with an exhibit")
                   .arg(exam.number)
                   .arg(exam.questions.size())
                   .arg(multiple)
                   .arg(exhibits)
            << '\n';
    }
    out << QStringLiteral("wrote %1 and %2 exhibit pictures")
               .arg(QDir::toNativeSeparators(bankPath))
               .arg(pictures.size())
        << Qt::endl;
    return 0;
}

// Opens the picture through bank::openExhibitFile with the file's own folder and name, so it is
// read the way the program reads exhibits; a null image fails with the reader's errorString.
Result<void> readPicture(const QString &path)
{
    const QFileInfo where(path);
    const Result<std::unique_ptr<QFile>> file = bank::openExhibitFile(where.absolutePath(), path, where.fileName());
    if (!file)
        return Failure{file.error()};
    QImageReader reader(file->get());
    if (reader.read().isNull())
        return Failure{reader.errorString()};
    return {};
}

bank::CheckReport checkBank(const QString &bankFile, const bank::ProblemSink &sink, int questionsPerExam)
{
    return bank::checkBankFile(bankFile, questionsPerExam, readPicture, sink);
}

int checkCommand(const QString &bankFile, QTextStream &out, QTextStream &err)
{
    // Each problem is printed as it is found: a bank with many keeps no list of them.
    const bank::CheckReport report =
        checkBank(bankFile, [&](const bank::CheckProblem &problem) { out << problem.text() << '\n'; });
    if (report.ok()) {
        out << QStringLiteral("OK: %1 questions in %2 exams").arg(report.questions).arg(report.exams) << Qt::endl;
        return 0;
    }
    // out is flushed before err is written, so when both go to one terminal the problem lines come
    // before the count.
    out.flush();
    const int count = report.found;
    err << (count == 1 ? QStringLiteral("1 problem") : QStringLiteral("%1 problems").arg(count)) << " in "
        << QDir::toNativeSeparators(bankFile) << Qt::endl;
    return 1;
}

int importCommand(const QString &accessFile, const QString &bankFile, QTextStream &out, QTextStream &err)
{
    const Result<jet::ImportReport> report = jet::importAccessFile(accessFile, bankFile);
    if (!report) {
        err << report.error() << '\n' << "nothing written" << Qt::endl;
        return 1;
    }
    // A table stored under another name prints, for example, table "Q" as "Questions": 12 rows;
    // one kept under its own name has no "as" part.
    for (const jet::ImportedTable &table : report->tables)
        out << QStringLiteral("table \"%1\"%2: %3 rows")
                   .arg(table.source,
                        table.target == table.source ? QString() : QStringLiteral(" as \"%1\"").arg(table.target))
                   .arg(table.rows)
            << '\n';
    for (const QString &problem : report->problems)
        out << "problem: " << problem << '\n';
    out << QStringLiteral("wrote %1").arg(QDir::toNativeSeparators(bankFile)) << '\n';
    // The check runs even after conversion problems, and its findings do not change the exit code
    // of 0.
    printCheck(bankFile, out);
    return 0;
}

void printCheck(const QString &bankFile, QTextStream &out)
{
    const bank::CheckReport check =
        checkBank(bankFile, [&](const bank::CheckProblem &problem) { out << "check: " << problem.text() << '\n'; });
    // When the check fails, only the problem lines are printed and no summary follows.
    if (check.ok())
        out << QStringLiteral("check OK: %1 questions in %2 exams").arg(check.questions).arg(check.exams) << '\n';
    out.flush();
}

namespace {

// Takes "--exam N" out of the arguments: N, or 0 when it is missing or no number.
int takeExamOption(QStringList &arguments)
{
    // "--exam" as the last argument stays in the list and gives 0, so the caller's count check
    // then fails too. A value that is no number, as in "--exam x", is still removed and gives 0.
    const qsizetype at = arguments.indexOf(QStringLiteral("--exam"));
    if (at < 0 || at + 1 >= arguments.size())
        return 0;
    bool number = false;
    const int exam = arguments[at + 1].toInt(&number);
    arguments.remove(at, 2);
    return number ? exam : 0;
}

// Declared here because usageFault calls it before the command table is defined.
void printUsage(QTextStream &stream);

// Exit code 2 marks wrong arguments, the same as runTool's own usage faults.
int usageFault(const QString &command, QTextStream &err)
{
    err << "varnex_bank " << command << ": wrong arguments\n\n";
    printUsage(err);
    return 2;
}

struct Command {
    QString name;
    QStringList parameters;
    QString description;
    std::function<int(const QStringList &, QTextStream &, QTextStream &)> run;
    // runTool accepts either the parameter count alone or the parameter count plus this option
    // count.
    QStringList options = {}; // an option and its value that may follow the parameters
};

// Takes "--encoding NAME" out of the arguments: NAME, or empty when it is not there.
QString takeEncodingOption(QStringList &arguments)
{
    // An empty value and a missing option both give an empty name; the add entry tells them apart
    // by checking for "--encoding" first.
    const qsizetype at = arguments.indexOf(QStringLiteral("--encoding"));
    if (at < 0 || at + 1 >= arguments.size())
        return {};
    const QString name = arguments[at + 1];
    arguments.remove(at, 2);
    return name;
}

// One entry per command; a later "import" is one more entry.
const QList<Command> &commands()
{
    // Built once, on the first call. The help texts for add and export name the formats from
    // formats::formatList and formats::writers.
    static const QList<Command> table{
        {QStringLiteral("build"),
         {QStringLiteral("BANKDIR"), QStringLiteral("OUTDIR")},
         QStringLiteral("make OUTDIR/varnex09.mdb and the exhibit pictures from the YAML bank in BANKDIR"),
         [](const QStringList &args, QTextStream &out, QTextStream &err) {
             return buildCommand(args[0], args[1], out, err);
         }},
        {QStringLiteral("check"),
         {QStringLiteral("BANKFILE")},
         QStringLiteral("check a question bank file and list every problem found"),
         [](const QStringList &args, QTextStream &out, QTextStream &err) { return checkCommand(args[0], out, err); }},
        {QStringLiteral("import"),
         {QStringLiteral("OLD.mdb"), QStringLiteral("NEW.mdb")},
         QStringLiteral("convert the Access (Jet) database OLD.mdb into a new bank file NEW.mdb and check it"),
         [](const QStringList &args, QTextStream &out, QTextStream &err) {
             return importCommand(args[0], args[1], out, err);
         }},
        {QStringLiteral("add"),
         {QStringLiteral("FILE"), QStringLiteral("BANKFILE"), QStringLiteral("--exam"), QStringLiteral("N")},
         QStringLiteral("add the questions of a %1 file to exam N of a bank (a file not in UTF-8 with "
                        "the encoding NAME)")
             .arg(formats::oneOf(formats::namesOf(formats::formatList(), &formats::Format::name))),
         [](const QStringList &args, QTextStream &out, QTextStream &err) {
             QStringList rest = args;
             // Recorded before the option is taken out, so "--encoding" given with an empty name
             // counts as a usage fault and not as UTF-8.
             const bool encodingGiven = rest.contains(QStringLiteral("--encoding"));
             const QString encoding = takeEncodingOption(rest);
             const int exam = takeExamOption(rest);
             if (exam == 0 || rest.size() != 2 || (encodingGiven && encoding.isEmpty()))
                 return usageFault(QStringLiteral("add"), err);
             return addCommand(rest[0], rest[1], exam, out, err, encoding);
         },
         {QStringLiteral("--encoding"), QStringLiteral("NAME")}},
        {QStringLiteral("export"),
         {QStringLiteral("BANKFILE"), QStringLiteral("--exam"), QStringLiteral("N"), QStringLiteral("--format"),
          formats::namesOf(formats::writers(), &formats::Format::shortName).join(QLatin1Char('|')),
          QStringLiteral("OUT")},
         QStringLiteral("write exam N's questions as %1 (its pictures beside OUT)")
             .arg(formats::oneOf(formats::namesOf(formats::writers(), &formats::Format::name))),
         [](const QStringList &args, QTextStream &out, QTextStream &err) {
             QStringList rest = args;
             const int exam = takeExamOption(rest);
             // Six parameters: BANKFILE, --exam N, --format X and OUT. Whatever the order, only
             // the file and OUT may be left once both options are taken out.
             const int format = int(rest.indexOf(QStringLiteral("--format")));
             if (exam == 0 || format < 0 || format + 1 >= rest.size())
                 return usageFault(QStringLiteral("export"), err);
             // The value is taken before the flag is removed, because removing the flag first
             // would shift the value's index.
             const QString name = rest.takeAt(format + 1);
             rest.removeAt(format);
             if (rest.size() != 2)
                 return usageFault(QStringLiteral("export"), err);
             return exportCommand(rest[0], exam, name, rest[1], out, err);
         }},
    };
    return table;
}

void printUsage(QTextStream &stream)
{
    stream << "Usage: varnex_bank <command> <arguments>\n\nCommands:\n";
    QStringList synopses;
    // The width spans both the command synopses and the room synopses, so all descriptions start
    // in one column, 3 spaces after the longest synopsis.
    qsizetype width = 0;
    for (const Command &command : commands()) {
        synopses.append(command.name + QLatin1Char(' ') + command.parameters.join(QLatin1Char(' ')));
        if (!command.options.isEmpty())
            synopses.last() += QStringLiteral(" [%1]").arg(command.options.join(QLatin1Char(' ')));
        width = std::max(width, synopses.last().size());
    }
    for (const auto &[synopsis, description] : roomUsage())
        width = std::max(width, synopsis.size());
    for (qsizetype i = 0; i < commands().size(); ++i)
        stream << "  " << synopses[i].leftJustified(width + 3) << commands()[i].description << '\n';
    for (const auto &[synopsis, description] : roomUsage())
        stream << "  " << synopsis.leftJustified(width + 3) << description << '\n';
    stream.flush();
}

} // namespace

int runTool(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Help is printed to out with exit code 0 only when it is the sole argument; any other use of
    // it falls through to the command lookup.
    if (arguments.size() == 1
        && (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h")
            || arguments[0] == QLatin1String("help"))) {
        printUsage(out);
        return 0;
    }
    if (!arguments.isEmpty() && arguments[0] == QLatin1String("room")) {
        const int code = roomCommand(arguments.mid(1), out, err);
        // roomCommand gives 2 for wrong arguments, and only then is the usage text added to err.
        if (code == 2)
            printUsage(err);
        return code;
    }
    if (!arguments.isEmpty()) {
        for (const Command &command : commands()) {
            if (command.name != arguments[0])
                continue;
            const QStringList rest = arguments.mid(1);
            // For add this means exactly 4 or 6 arguments; commands without options need exactly
            // their parameter count.
            if (rest.size() == command.parameters.size()
                || (!command.options.isEmpty() && rest.size() == command.parameters.size() + command.options.size()))
                return command.run(rest, out, err);
            err << "varnex_bank " << command.name << ": expects " << command.parameters.join(QLatin1Char(' '))
                << "\n\n";
            printUsage(err);
            return 2;
        }
        // An empty argument list skips this message but still prints the usage text and gives 2.
        err << "varnex_bank: unknown command '" << arguments[0] << "'\n\n";
    }
    printUsage(err);
    return 2;
}

} // namespace banktool
