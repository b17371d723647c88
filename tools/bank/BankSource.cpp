/*
 * Loads a question bank from a folder of YAML files into a LoadResult: one exam file for each
 * number in bank::kExamNumbers, a test-information file, and every *.yaml file under exhibits/. A
 * FileReader is made for each file. It parses the YAML and appends located diagnostics to the one
 * list in the result, and the read* functions check every field without stopping at the first
 * fault, so one run reports as many faults as it can. A question, objective, node, link or exhibit
 * with any error is left out rather than kept half-filled. Once every file is read, loadBankSource
 * checks that the exhibits named by questions and the exhibits described match. It skips each of
 * these checks when the files it rests on had errors. Warnings never make the result fail; only
 * errors do.
 */
#include "BankSource.h"

#include "ExhibitDrawer.h"

#include "core/db/BankSchema.h"
#include "core/db/ExamTables.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace banktool {

QString Diagnostic::text() const
{
    QString place = where.file;
    if (where.line > 0)
        place += QStringLiteral(":%1").arg(where.line);
    return place + (warning ? QStringLiteral(": warning: ") : QStringLiteral(": ")) + message;
}

// True when no diagnostic is an error, so a list holding only warnings, or an empty list, counts
// as success.
bool LoadResult::ok() const
{
    return std::none_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic &d) { return !d.warning; });
}

namespace {

QString qtext(const std::string &text)
{
    return QString::fromStdString(text);
}

// The fields of one YAML mapping by name, each with the node of its key for
// the line number. Unknown and repeated fields are reported when it is made.
struct Fields {
    // Kept so that a missing-field error can point at the mapping itself, since an absent field
    // has no node of its own.
    YAML::Node map;
    QHash<QString, YAML::Node> values;
    // The key node of each accepted field, so a repeat can cite the line of the first key.
    QHash<QString, YAML::Node> keys;
    bool clean = true; // no unknown or repeated field

    bool has(const QString &name) const { return values.contains(name); }
    YAML::Node value(const QString &name) const { return values.value(name); }
};

// Reads the YAML of one file and reports its faults against that file.
class FileReader
{
public:
    // Holds a reference to the caller's list, so that list must outlive the reader; in
    // loadBankSource every reader appends to the same result list in reading order.
    FileReader(QString file, QList<Diagnostic> &diagnostics)
        : m_file(std::move(file))
        , m_diagnostics(diagnostics)
    {
    }

    const QString &file() const { return m_file; }

    // The document of the file; nullopt after reporting why there is none.
    std::optional<YAML::Node> parse()
    {
        QFile input(m_file);
        // A missing file and an unreadable file are told apart, so the message says which one it
        // was.
        if (!input.exists()) {
            error(0, QStringLiteral("file not found"));
            return std::nullopt;
        }
        if (!input.open(QIODevice::ReadOnly)) {
            error(0, QStringLiteral("cannot be read: %1").arg(input.errorString()));
            return std::nullopt;
        }
        const QByteArray bytes = input.readAll();
        try {
            return YAML::Load(bytes.toStdString());
        } catch (const YAML::Exception &e) {
            error(e.mark.is_null() ? 0 : e.mark.line + 1, QStringLiteral("YAML syntax error: %1").arg(qtext(e.msg)));
            return std::nullopt;
        }
    }

    int lineOf(const YAML::Node &node) const
    {
        const YAML::Mark mark = node.Mark();
        // yaml-cpp marks are zero-based, so 1 is added; a node without a mark gives 0, which
        // Diagnostic::text prints without a line.
        return mark.is_null() ? 0 : mark.line + 1;
    }

    Location at(const YAML::Node &node) const { return {m_file, lineOf(node)}; }

    // The final bool marks the entry as a warning; errors pass false, and warning() passes true.
    void error(int line, const QString &message) { m_diagnostics.append({{m_file, line}, message, false}); }
    void error(const YAML::Node &node, const QString &message) { error(lineOf(node), message); }
    void warning(const YAML::Node &node, const QString &message)
    {
        m_diagnostics.append({{m_file, lineOf(node)}, message, true});
    }

    // The fields of a mapping. what names the mapping in messages ("question 105").
    std::optional<Fields> fields(const YAML::Node &node, const QString &what, const QStringList &allowed)
    {
        if (!node.IsMap()) {
            error(node, QStringLiteral("%1 must be a mapping of fields").arg(what));
            return std::nullopt;
        }
        Fields result;
        result.map = node;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const YAML::Node key = it->first;
            // A key that is not a scalar gets an empty name, which is never in the allowed list,
            // so it is reported as unknown field ''.
            const QString name = key.IsScalar() ? qtext(key.Scalar()) : QString();
            // Unknown fields are reported and skipped while the rest of the mapping is still read,
            // so one pass lists every bad field.
            if (!allowed.contains(name)) {
                error(key, QStringLiteral("unknown field '%1' in %2").arg(name, what));
                result.clean = false;
                continue;
            }
            // The first occurrence wins. A repeat is ignored and reported with the line of the
            // first key.
            if (result.values.contains(name)) {
                error(key, QStringLiteral("field '%1' given twice in %2 (first at line %3)")
                               .arg(name, what)
                               .arg(lineOf(result.keys.value(name))));
                result.clean = false;
                continue;
            }
            result.values.insert(name, it->second);
            result.keys.insert(name, key);
        }
        return result;
    }

    // A required field; reports its absence.
    std::optional<YAML::Node> required(const Fields &f, const QString &name, const QString &what)
    {
        if (!f.has(name)) {
            error(f.map, QStringLiteral("%1: missing field '%2'").arg(what, name));
            return std::nullopt;
        }
        return f.value(name);
    }

    std::optional<QString> text(const YAML::Node &node, const QString &name, const QString &what,
                                bool mayBeEmpty = false)
    {
        // A null value (a key with nothing after it, or ~) counts as empty text. Numbers and
        // booleans are scalars, so `question: 42` is accepted as the text "42".
        if (!node.IsScalar() && !node.IsNull()) {
            error(node, QStringLiteral("%1: field '%2' must be a text").arg(what, name));
            return std::nullopt;
        }
        const QString value = node.IsNull() ? QString() : qtext(node.Scalar());
        // Unless mayBeEmpty is set, text made only of whitespace is rejected as well.
        if (!mayBeEmpty && value.trimmed().isEmpty()) {
            error(node, QStringLiteral("%1: field '%2' is empty").arg(what, name));
            return std::nullopt;
        }
        return value;
    }

    std::optional<QString> requiredText(const Fields &f, const QString &name, const QString &what,
                                        bool mayBeEmpty = false)
    {
        // A missing field is reported once, by required(); the kind and emptiness checks run only
        // when the field is present.
        const auto node = required(f, name, what);
        return node ? text(*node, name, what, mayBeEmpty) : std::nullopt;
    }

    // A word field that must be one of two words; a missing or empty value passes here.
    bool eitherOf(const Fields &f, const QString &name, const QString &label, const std::optional<QString> &value,
                  const char *first, const char *second, const QString &what)
    {
        // A missing value passes because requiredText has already reported it. An empty value
        // comes from optionalText when the field is absent, so an absent optional field also
        // passes. The match is exact and case-sensitive.
        if (!value || value->isEmpty() || *value == QLatin1String(first) || *value == QLatin1String(second))
            return true;
        error(f.value(name), QStringLiteral("%1: %2 '%3' is neither %4 nor %5")
                                 .arg(what, label, *value, QLatin1String(first), QLatin1String(second)));
        return false;
    }

    std::optional<QString> optionalText(const Fields &f, const QString &name, const QString &what, bool &ok)
    {
        // An absent field gives empty text and leaves ok unchanged. A present but bad or empty
        // field gives nullopt and clears ok, which then stays false.
        if (!f.has(name))
            return QString();
        const auto value = text(f.value(name), name, what);
        ok = ok && value.has_value();
        return value;
    }

    std::optional<qint64> integer(const YAML::Node &node, const QString &name, const QString &what)
    {
        bool numeric = false;
        // toLongLong needs the whole text to be a whole number, so "3.0" and "1e3" fail, as do
        // values beyond the qint64 range. A node that is not a scalar fails as well.
        const qint64 value = node.IsScalar() ? qtext(node.Scalar()).toLongLong(&numeric) : 0;
        if (!numeric) {
            error(node, QStringLiteral("%1: field '%2' must be a whole number").arg(what, name));
            return std::nullopt;
        }
        return value;
    }

    std::optional<double> number(const YAML::Node &node, const QString &name, const QString &what)
    {
        bool numeric = false;
        const double value = node.IsScalar() ? qtext(node.Scalar()).toDouble(&numeric) : 0.0;
        if (!numeric || !std::isfinite(value)) {
            error(node, QStringLiteral("%1: field '%2' must be a number").arg(what, name));
            return std::nullopt;
        }
        return value;
    }

    std::optional<YAML::Node> sequence(const YAML::Node &node, const QString &name, const QString &what)
    {
        if (!node.IsSequence()) {
            error(node, QStringLiteral("%1: field '%2' must be a list").arg(what, name));
            return std::nullopt;
        }
        // Returns the node itself so callers can test it and iterate it in one step.
        return node;
    }

private:
    QString m_file;
    QList<Diagnostic> &m_diagnostics;
};

// A picture's file name: a plain name in the bank folder, a PNG.
bool isExhibitFileName(const QString &name)
{
    // Compiled once. The first character must be a letter or digit and slashes are not allowed, so
    // "net-1.png" and "A.PNG" pass while "../a.png", ".a.png" and "a b.png" fail.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*\\.png$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// index is the zero-based position in the list, used to name the question in messages until its id
// can be read.
std::optional<Question> readQuestion(FileReader &r, const YAML::Node &node, int index)
{
    static const QStringList allowed{QStringLiteral("id"),       QStringLiteral("type"),
                                     QStringLiteral("question"), QStringLiteral("answers"),
                                     QStringLiteral("correct"),  QStringLiteral("explanation"),
                                     QStringLiteral("exhibit"),  QStringLiteral("objective")};
    QString what = QStringLiteral("question %1 of the list").arg(index + 1);
    // A scalar id names the question even when it is not valid, so an entry with id abc is called
    // "question abc".
    if (node.IsMap() && node["id"] && node["id"].IsScalar())
        what = QStringLiteral("question %1").arg(qtext(node["id"].Scalar()));
    const auto f = r.fields(node, what, allowed);
    if (!f)
        return std::nullopt;

    Question q;
    q.where = r.at(node);
    // Starts from the mapping's cleanliness, so an unknown or repeated field drops the question
    // even though every other field is still checked and reported.
    bool ok = f->clean;

    if (const auto id = r.required(*f, QStringLiteral("id"), what)) {
        const auto value = r.integer(*id, QStringLiteral("id"), what);
        // Here only a value of zero or below is reported; text that is not a number was already
        // reported by integer().
        if (value && *value <= 0)
            r.error(*id, QStringLiteral("%1: ID must be a positive number").arg(what));
        ok = ok && value && *value > 0;
        q.id = value.value_or(0);
    } else {
        ok = false;
    }

    const auto type = r.requiredText(*f, QStringLiteral("type"), what);
    // Runs after requiredText, so a missing type gives only the missing-field message and not a
    // second one.
    if (!r.eitherOf(*f, QStringLiteral("type"), QStringLiteral("type"), type, "single_answer", "multiple_answer", what))
        ok = false;
    ok = ok && type;
    q.type = type.value_or(QString());

    const auto question = r.requiredText(*f, QStringLiteral("question"), what);
    ok = ok && question;
    q.question = question.value_or(QString());

    if (const auto answers = r.required(*f, QStringLiteral("answers"), what)) {
        if (r.sequence(*answers, QStringLiteral("answers"), what)) {
            // A wrong count is reported, but every answer is still checked so faults in the texts
            // show up in the same run.
            if (answers->size() != 4) {
                r.error(*answers, QStringLiteral("%1: needs exactly 4 answers, has %2").arg(what).arg(answers->size()));
                ok = false;
            }
            for (const YAML::Node &answer : *answers) {
                const auto value = r.text(answer, QStringLiteral("answers"), what);
                ok = ok && value;
                q.answers.append(value.value_or(QString()));
            }
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }

    if (const auto correct = r.required(*f, QStringLiteral("correct"), what)) {
        if (r.sequence(*correct, QStringLiteral("correct"), what)) {
            for (const YAML::Node &choice : *correct) {
                const auto value = r.integer(choice, QStringLiteral("correct"), what);
                // Entries are one-based answer positions. An out-of-range or repeated entry is
                // reported and not stored.
                if (value && (*value < 1 || *value > 4)) {
                    r.error(choice, QStringLiteral("%1: correct answer %2 is not one of 1..4").arg(what).arg(*value));
                    ok = false;
                } else if (value && q.correct.contains(static_cast<int>(*value))) {
                    r.error(choice, QStringLiteral("%1: correct answer %2 is given twice").arg(what).arg(*value));
                    ok = false;
                } else if (value) {
                    q.correct.append(static_cast<int>(*value));
                } else {
                    ok = false;
                }
            }
            // Sorted so the stored order does not depend on the file: [3, 1] becomes [1, 3].
            std::sort(q.correct.begin(), q.correct.end());
            // The count rules run only while everything so far is valid, so a question already in
            // fault gets no extra count message. For example, single_answer with correct [2, 4] is
            // reported as having 2.
            if (ok && q.type == QLatin1String("single_answer") && q.correct.size() != 1) {
                r.error(*correct, QStringLiteral("%1: single_answer question needs exactly one correct answer, has %2")
                                      .arg(what)
                                      .arg(q.correct.size()));
                ok = false;
            }
            if (ok && q.isMultipleAnswer() && q.correct.size() < 2) {
                r.error(*correct,
                        QStringLiteral("%1: multiple_answer question needs at least two correct answers, has %2")
                            .arg(what)
                            .arg(q.correct.size()));
                ok = false;
            }
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }

    const auto explanation = r.requiredText(*f, QStringLiteral("explanation"), what);
    ok = ok && explanation;
    q.explanation = explanation.value_or(QString());

    if (f->has(QStringLiteral("exhibit"))) {
        const YAML::Node exhibit = f->value(QStringLiteral("exhibit"));
        const auto name = r.text(exhibit, QStringLiteral("exhibit"), what);
        if (name && !isExhibitFileName(*name)) {
            r.error(exhibit, QStringLiteral("%1: exhibit '%2' is not a plain .png file name").arg(what, *name));
            ok = false;
        }
        ok = ok && name;
        q.exhibit = name.value_or(QString());
        // Kept so that loadBankSource can point at this field if no exhibit file describes the
        // picture.
        q.exhibitWhere = r.at(exhibit);
    }

    // Trimmed like objective names in readObjectives, so " Routing " and "Routing" match. An
    // absent objective becomes empty text, which readExam accepts.
    q.objective = r.optionalText(*f, QStringLiteral("objective"), what, ok).value_or(QString()).trimmed();
    if (f->has(QStringLiteral("objective")))
        q.objectiveWhere = r.at(f->value(QStringLiteral("objective")));

    if (!ok)
        return std::nullopt;
    return q;
}

// The exam's list of objectives: each a name, once, and a positive weight.
QList<Objective> readObjectives(FileReader &r, const YAML::Node &node)
{
    QList<Objective> objectives;
    // If the value is not a list, the fault is reported and an empty list is returned.
    if (!r.sequence(node, QStringLiteral("objectives"), QStringLiteral("exam file")))
        return objectives;
    for (const YAML::Node &item : node) {
        const QString what = QStringLiteral("objective %1 of the list").arg(objectives.size() + 1);
        const auto f = r.fields(item, what, {QStringLiteral("name"), QStringLiteral("weight")});
        if (!f)
            continue;
        const auto name = r.requiredText(*f, QStringLiteral("name"), what);
        const auto weightNode = r.required(*f, QStringLiteral("weight"), what);
        const auto weight = weightNode ? r.number(*weightNode, QStringLiteral("weight"), what) : std::nullopt;
        if (weight && *weight <= 0)
            r.error(*weightNode, QStringLiteral("%1: weight %2 is not above 0").arg(what).arg(*weight));
        // A mapping with unknown or repeated fields is dropped without a further message, since
        // fields() already reported it.
        if (!name || !weight || *weight <= 0 || !f->clean)
            continue;
        const Objective objective{name->trimmed(), *weight, r.at(item)};
        const auto same = std::find_if(objectives.cbegin(), objectives.cend(),
                                       [&](const Objective &o) { return o.name == objective.name; });
        // Names are compared after trimming. The first entry wins, and the repeat is reported with
        // the first one's line.
        if (same != objectives.cend()) {
            r.error(item, QStringLiteral("objective '%1' is listed twice (first at line %2)")
                              .arg(objective.name)
                              .arg(same->where.line));
            continue;
        }
        objectives.append(objective);
    }
    return objectives;
}

// Always returns an Exam carrying its number, even for a missing or broken file. Only fully valid
// questions are placed in it, and their errors stay in the diagnostics.
Exam readExam(FileReader &r, int number)
{
    Exam exam;
    exam.number = number;
    const auto document = r.parse();
    if (!document)
        return exam;
    const QString what = QStringLiteral("exam file");
    const auto f =
        r.fields(*document, what, {QStringLiteral("exam"), QStringLiteral("objectives"), QStringLiteral("questions")});
    if (!f)
        return exam;

    if (const auto node = r.required(*f, QStringLiteral("exam"), what)) {
        const auto value = r.integer(*node, QStringLiteral("exam"), what);
        // A mismatched exam field is reported, but reading goes on, so the rest of the file is
        // still checked.
        if (value && *value != number)
            r.error(*node,
                    QStringLiteral("this file holds exam %1, but its field 'exam' says %2").arg(number).arg(*value));
    }

    // Objectives are checked against only when the file has the field. A present but empty list
    // leaves no known objective, so any question that names one is rejected.
    const bool listed = f->has(QStringLiteral("objectives"));
    if (listed)
        exam.objectives = readObjectives(r, f->value(QStringLiteral("objectives")));

    const auto node = r.required(*f, QStringLiteral("questions"), what);
    if (!node || !r.sequence(*node, QStringLiteral("questions"), what))
        return exam;

    // Maps each accepted question ID to the line of its question. Only questions that passed
    // readQuestion are recorded, so a later copy of an ID is what gets dropped.
    QMap<qint64, int> firstLine;
    int index = 0;
    for (const YAML::Node &item : *node) {
        const auto question = readQuestion(r, item, index++);
        if (!question)
            continue;
        if (firstLine.contains(question->id)) {
            r.error(item["id"], QStringLiteral("duplicate ID %1 (first at line %2)")
                                    .arg(question->id)
                                    .arg(firstLine.value(question->id)));
            continue;
        }
        firstLine.insert(question->id, question->where.line);
        const bool known = std::any_of(exam.objectives.cbegin(), exam.objectives.cend(),
                                       [&](const Objective &o) { return o.name == question->objective; });
        // An empty objective is allowed; a named objective that is not in the list drops the
        // question.
        if (listed && !question->objective.isEmpty() && !known) {
            r.error(question->objectiveWhere.line,
                    QStringLiteral("question %1: objective '%2' is not in the exam's list of objectives")
                        .arg(question->id)
                        .arg(question->objective));
            continue;
        }
        exam.questions.append(*question);
    }
    // index counts every list entry, rejected ones included, so this fires only for an empty list.
    // A list where every question is bad is covered by the per-question errors.
    if (index == 0)
        r.error(*node, QStringLiteral("exam %1 has no questions").arg(number));
    return exam;
}

QStringList readTestInformation(FileReader &r)
{
    // The schema's columns serve both as the allowed fields and as the order of the values
    // returned.
    const QStringList columns = bank::testInformationColumns();
    const auto document = r.parse();
    if (!document)
        return {};
    const QString what = QStringLiteral("test information");
    const auto f = r.fields(*document, what, columns);
    if (!f)
        return {};
    QStringList values;
    for (const QString &column : columns) {
        // Every column must be present but may be empty. A missing column gives empty text, so the
        // list always has one value per column once the mapping is read; a file that cannot be
        // parsed gives an empty list.
        const auto value = r.requiredText(*f, column, what, true);
        values.append(value.value_or(QString()));
    }
    return values;
}

// exhibitName is the exhibit's own description and is used as the prefix of every message.
std::optional<Node> readNode(FileReader &r, const YAML::Node &item, const QString &exhibitName)
{
    const QString what = QStringLiteral("a node of %1").arg(exhibitName);
    const auto f = r.fields(item, what,
                            {QStringLiteral("name"), QStringLiteral("kind"), QStringLiteral("x"), QStringLiteral("y"),
                             QStringLiteral("label")});
    if (!f)
        return std::nullopt;
    Node node;
    node.where = r.at(item);
    bool ok = f->clean;
    const auto name = r.requiredText(*f, QStringLiteral("name"), what);
    const auto kind = r.requiredText(*f, QStringLiteral("kind"), what);
    std::optional<double> x;
    std::optional<double> y;
    if (const auto n = r.required(*f, QStringLiteral("x"), what))
        x = r.number(*n, QStringLiteral("x"), what);
    if (const auto n = r.required(*f, QStringLiteral("y"), what))
        y = r.number(*n, QStringLiteral("y"), what);
    const auto label = r.optionalText(*f, QStringLiteral("label"), what, ok);
    // Every field is read before this test, so all missing or bad fields are reported together.
    if (!name || !kind || !x || !y || !ok)
        return std::nullopt;
    node.name = *name;
    node.kind = *kind;
    node.x = *x;
    node.y = *y;
    node.label = label.value_or(QString());
    // An unknown kind only adds a warning; the node is kept.
    if (!isKnownNodeKind(node.kind))
        r.warning(f->value(QStringLiteral("kind")),
                  QStringLiteral("%1: node %2 has the unknown kind '%3'; it is drawn as a plain box")
                      .arg(exhibitName, node.name, node.kind));
    return node;
}

// nodeNames holds the nodes already accepted for this exhibit. readExhibit reads all nodes before
// any link, so the order of the keys in the YAML does not matter.
std::optional<Link> readLink(FileReader &r, const YAML::Node &item, const QString &exhibitName,
                             const QSet<QString> &nodeNames)
{
    const QString what = QStringLiteral("a link of %1").arg(exhibitName);
    const auto f = r.fields(
        item, what, {QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("label"), QStringLiteral("style")});
    if (!f)
        return std::nullopt;
    Link link;
    link.where = r.at(item);
    bool ok = f->clean;
    const auto from = r.requiredText(*f, QStringLiteral("from"), what);
    const auto to = r.requiredText(*f, QStringLiteral("to"), what);
    const auto label = r.optionalText(*f, QStringLiteral("label"), what, ok);
    const auto style = r.optionalText(*f, QStringLiteral("style"), what, ok);
    if (!from || !to || !ok)
        return std::nullopt;
    // Both ends are checked, so a link with two unknown ends gets two errors.
    for (const QString &end : {*from, *to}) {
        if (!nodeNames.contains(end)) {
            r.error(item,
                    QStringLiteral("%1: link names the node '%2', which is not among its nodes").arg(exhibitName, end));
            ok = false;
        }
    }
    if (*from == *to) {
        r.error(item, QStringLiteral("%1: link from %2 to itself").arg(exhibitName, *from));
        ok = false;
    }
    // An absent style passes here and ends up as solid, because dashed is true only for the exact
    // word "dashed".
    if (!r.eitherOf(*f, QStringLiteral("style"), QStringLiteral("link style"), style, "solid", "dashed", exhibitName))
        ok = false;
    if (!ok)
        return std::nullopt;
    link.from = *from;
    link.to = *to;
    link.label = label.value_or(QString());
    link.dashed = style.value_or(QString()) == QLatin1String("dashed");
    return link;
}

std::optional<Exhibit> readExhibit(FileReader &r, const YAML::Node &item, int index)
{
    QString what = QStringLiteral("exhibit %1 of the list").arg(index + 1);
    if (item.IsMap() && item["file"] && item["file"].IsScalar())
        what = QStringLiteral("exhibit %1").arg(qtext(item["file"].Scalar()));

    QString kind;
    // The kind is looked at before fields() because it decides which fields are allowed. An
    // unknown or missing kind allows only file, kind and title, so any extra fields are also
    // reported as unknown next to the kind error.
    if (item.IsMap() && item["kind"] && item["kind"].IsScalar())
        kind = qtext(item["kind"].Scalar());
    QStringList allowed{QStringLiteral("file"), QStringLiteral("kind"), QStringLiteral("title")};
    if (kind == QLatin1String("topology"))
        allowed << QStringLiteral("width") << QStringLiteral("height") << QStringLiteral("nodes")
                << QStringLiteral("links") << QStringLiteral("notes");
    else if (kind == QLatin1String("console"))
        allowed << QStringLiteral("lines");
    const auto f = r.fields(item, what, allowed);
    if (!f)
        return std::nullopt;

    Exhibit exhibit;
    exhibit.where = r.at(item);
    bool ok = f->clean;
    const auto file = r.requiredText(*f, QStringLiteral("file"), what);
    if (file && !isExhibitFileName(*file)) {
        r.error(f->value(QStringLiteral("file")),
                QStringLiteral("%1: '%2' is not a plain .png file name").arg(what, *file));
        ok = false;
    }
    const auto kindText = r.requiredText(*f, QStringLiteral("kind"), what);
    if (!r.eitherOf(*f, QStringLiteral("kind"), QStringLiteral("kind"), kindText, "topology", "console", what))
        ok = false;
    const auto title = r.requiredText(*f, QStringLiteral("title"), what);
    // Stops before the kind-specific fields when the shared header is bad, because the kind may
    // not be known.
    if (!file || !kindText || !title || !ok)
        return std::nullopt;
    exhibit.file = *file;
    exhibit.kind = *kindText;
    exhibit.title = *title;

    // A console exhibit needs only its lines text; a YAML block scalar can carry many lines in it.
    if (exhibit.kind == QLatin1String("console")) {
        const auto lines = r.requiredText(*f, QStringLiteral("lines"), what);
        if (!lines)
            return std::nullopt;
        exhibit.lines = *lines;
        return exhibit;
    }

    // Width and height must each be whole numbers from 100 to 4000 inclusive, so 50 or 5000 is
    // rejected.
    for (const QString &side : {QStringLiteral("width"), QStringLiteral("height")}) {
        const auto node = r.required(*f, side, what);
        const auto value = node ? r.integer(*node, side, what) : std::nullopt;
        if (value && (*value < 100 || *value > 4000)) {
            r.error(*node, QStringLiteral("%1: %2 %3 is not between 100 and 4000").arg(what, side).arg(*value));
            ok = false;
        }
        ok = ok && value;
        (side == QLatin1String("width") ? exhibit.width : exhibit.height) = static_cast<int>(value.value_or(0));
    }

    QSet<QString> names;
    if (const auto nodes = r.required(*f, QStringLiteral("nodes"), what)) {
        if (r.sequence(*nodes, QStringLiteral("nodes"), what)) {
            for (const YAML::Node &entry : *nodes) {
                const auto node = readNode(r, entry, what);
                if (!node) {
                    ok = false;
                    continue;
                }
                // A repeated node name drops the later node and fails the exhibit. The first node
                // stays in names, so links to that name are still checked.
                if (names.contains(node->name)) {
                    r.error(entry, QStringLiteral("%1: node name %2 is used twice").arg(what, node->name));
                    ok = false;
                    continue;
                }
                names.insert(node->name);
                exhibit.nodes.append(*node);
            }
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }

    // Links are optional. A bad link fails the exhibit, but the remaining links are still checked.
    if (f->has(QStringLiteral("links"))) {
        if (const auto links = r.sequence(f->value(QStringLiteral("links")), QStringLiteral("links"), what)) {
            for (const YAML::Node &entry : *links) {
                const auto link = readLink(r, entry, what, names);
                ok = ok && link;
                if (link)
                    exhibit.links.append(*link);
            }
        } else {
            ok = false;
        }
    }

    // Notes are optional; each entry must be non-empty text.
    if (f->has(QStringLiteral("notes"))) {
        if (const auto notes = r.sequence(f->value(QStringLiteral("notes")), QStringLiteral("notes"), what)) {
            for (const YAML::Node &entry : *notes) {
                const auto note = r.text(entry, QStringLiteral("notes"), what);
                ok = ok && note;
                exhibit.notes.append(note.value_or(QString()));
            }
        } else {
            ok = false;
        }
    }

    if (!ok)
        return std::nullopt;
    return exhibit;
}

// One file may describe several exhibits; each faulty one is left out on its own and the rest are
// kept.
QList<Exhibit> readExhibits(FileReader &r)
{
    QList<Exhibit> exhibits;
    const auto document = r.parse();
    if (!document)
        return exhibits;
    const auto f = r.fields(*document, QStringLiteral("exhibit file"), {QStringLiteral("exhibits")});
    if (!f)
        return exhibits;
    const auto node = r.required(*f, QStringLiteral("exhibits"), QStringLiteral("exhibit file"));
    if (!node || !r.sequence(*node, QStringLiteral("exhibits"), QStringLiteral("exhibit file")))
        return exhibits;
    int index = 0;
    for (const YAML::Node &item : *node) {
        if (const auto exhibit = readExhibit(r, item, index++))
            exhibits.append(*exhibit);
    }
    return exhibits;
}

} // namespace

LoadResult loadBankSource(const QString &bankDir)
{
    LoadResult result;
    const QDir dir(bankDir);
    // Paths are cleaned so that messages show e.g. bank/exam1.yaml rather than bank/./exam1.yaml.
    auto path = [&](const QString &name) { return QDir::cleanPath(dir.filePath(name)); };

    // Counts errors only, not warnings. It is used to compare error counts before and after a
    // group of files.
    auto errorCount = [&] {
        return std::count_if(result.diagnostics.cbegin(), result.diagnostics.cend(),
                             [](const Diagnostic &d) { return !d.warning; });
    };
    // Every exam number is read and appended even when its file is missing, so exams keeps one
    // entry for each number.
    for (int number : bank::kExamNumbers) {
        FileReader reader(path(QStringLiteral("exam%1.yaml").arg(number)), result.diagnostics);
        result.source.exams.append(readExam(reader, number));
    }
    // Taken before the test information is read, so only exam errors decide whether the check for
    // unused exhibits runs.
    const bool examsRead = errorCount() == 0;
    {
        FileReader reader(path(QStringLiteral("test-information.yaml")), result.diagnostics);
        result.source.testInformation = readTestInformation(reader);
    }

    const auto errorsBeforeExhibits = errorCount();
    const QDir exhibitDir(dir.filePath(QStringLiteral("exhibits")));
    // Only readable regular files matching *.yaml are read, sorted by name, so "first" in the
    // duplicate message means the alphabetically earlier file, or the earlier entry within one
    // file.
    const QStringList exhibitFiles =
        exhibitDir.entryList({QStringLiteral("*.yaml")}, QDir::Files | QDir::Readable, QDir::Name);
    QHash<QString, Location> described;
    for (const QString &name : exhibitFiles) {
        FileReader reader(path(QStringLiteral("exhibits/") + name), result.diagnostics);
        for (const Exhibit &exhibit : readExhibits(reader)) {
            // A picture described a second time, in the same file or another, is reported against
            // the first place and dropped. This error also counts toward the comparison that
            // follows.
            if (described.contains(exhibit.file)) {
                const Location first = described.value(exhibit.file);
                result.diagnostics.append(
                    {exhibit.where, QStringLiteral("exhibit %1 is described twice (first at %2:%3)")
                                        .arg(exhibit.file, first.file)
                                        .arg(first.line)});
                continue;
            }
            described.insert(exhibit.file, exhibit.where);
            result.source.exhibits.append(exhibit);
        }
    }

    // Every picture a question names is described, and every description is
    // used; a file that could not be read would only add false faults here.
    const bool exhibitsRead = errorCount() == errorsBeforeExhibits;
    QSet<QString> named;
    // Collects every picture named by an accepted question. When exhibit files failed, the
    // missing-description check is skipped, because the description may be in an unreadable file.
    for (const Exam &exam : std::as_const(result.source.exams)) {
        for (const Question &q : exam.questions) {
            if (q.exhibit.isEmpty())
                continue;
            named.insert(q.exhibit);
            if (exhibitsRead && !described.contains(q.exhibit))
                result.diagnostics.append(
                    {q.exhibitWhere, QStringLiteral("question %1: exhibit %2 is not described in exhibits/*.yaml")
                                         .arg(q.id)
                                         .arg(q.exhibit)});
        }
    }
    for (const Exhibit &exhibit : std::as_const(result.source.exhibits)) {
        // Skipped when any exam had an error, because an unreadable question could be the one that
        // names this picture.
        if (examsRead && !named.contains(exhibit.file))
            result.diagnostics.append(
                {exhibit.where, QStringLiteral("exhibit %1 is described but no question names it").arg(exhibit.file)});
    }
    return result;
}

} // namespace banktool
