/*
 * Turns a roomstats::Report into the teacher's report as aligned text, CSV or one HTML page.
 * tablesOf renders the report's three row lists as string tables, each with its header as row 0.
 * plain writes those tables through writeTable, and html sets them out with htmlTable and adds a
 * histogram of report.scores and a scatter of report.questions. The text and HTML forms share the
 * notes, which take their thresholds from the roomstats constants. render is the entry point and
 * picks between plain and html.
 */
#include "RoomReport.h"

#include <algorithm>

namespace roomreport {
namespace {

// Quotes a field only when it holds a comma, a double quote or a line break, and doubles each
// quote inside, so say "hi", then becomes "say ""hi"", then".
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// An absent figure prints as an empty field, so a single attempt's deviation or a missing alpha
// leaves its cell blank instead of showing a number.
QString fixed(const std::optional<double> &value, int decimals)
{
    return value ? fixed(*value, decimals) : QString();
}

QString verdict(bool passed)
{
    return passed ? QStringLiteral("pass") : QStringLiteral("fail");
}

struct Tables {
    QList<QStringList> candidates;
    QList<QStringList> exams;
    QList<QStringList> questions;
};

// Row 0 of each table is its header, which htmlTable and writeTable rely on. Scores print as whole
// numbers, mean, median and deviation with one decimal, and shares and correlations with two, so a
// pass rate of 2 out of 3 prints 0.67.
Tables tablesOf(const roomstats::Report &report)
{
    Tables tables;
    tables.candidates.append({QStringLiteral("candidate"), QStringLiteral("exam"), QStringLiteral("attempts"),
                              QStringLiteral("first"), QStringLiteral("best"), QStringLiteral("last"),
                              QStringLiteral("verdict of last")});
    for (const roomstats::CandidateRow &row : report.candidates)
        tables.candidates.append({row.candidate, QString::number(row.exam), QString::number(row.attempts),
                                  QString::number(row.first), QString::number(row.best), QString::number(row.last),
                                  verdict(row.lastPassed)});
    tables.exams.append({QStringLiteral("exam"), QStringLiteral("attempts counted"), QStringLiteral("mean"),
                         QStringLiteral("median"), QStringLiteral("standard deviation"), QStringLiteral("pass rate"),
                         QStringLiteral("shared questions"), QStringLiteral("Cronbach's alpha")});
    for (const roomstats::ExamRow &row : report.exams)
        tables.exams.append({QString::number(row.exam), QString::number(row.attempts), fixed(row.mean, 1),
                             fixed(row.median, 1), fixed(row.deviation, 1), fixed(row.passRate, 2),
                             QString::number(row.sharedQuestions), fixed(row.alpha, 2)});
    tables.questions.append({QStringLiteral("exam"), QStringLiteral("question"), QStringLiteral("drawn"),
                             QStringLiteral("right"), QStringLiteral("facility"), QStringLiteral("discrimination"),
                             QStringLiteral("flag")});
    for (const roomstats::QuestionRow &row : report.questions)
        tables.questions.append({QString::number(row.exam), QString::number(row.id), QString::number(row.drawn),
                                 QString::number(row.right), fixed(row.facility, 2), fixed(row.discrimination, 2),
                                 row.flag});
    return tables;
}

// The thresholds are read from the roomstats constants that flagOf also uses, so the notes and the
// flags stay in step. With the present values the last note reads fewer than 5, above 95 % and
// below 20 %.
QStringList notes(bool allAttempts)
{
    return {allAttempts ? QStringLiteral("Every attempt of each candidate is counted.")
                        : QStringLiteral("The first attempt of each candidate at each exam is counted "
                                         "(--all-attempts counts every one)."),
            QStringLiteral("Study-mode practice is left out."),
            QStringLiteral("Facility: the share answered right. Discrimination: the correlation of the question's "
                           "right or wrong with the right answers on the rest of the attempt."),
            QStringLiteral("A question drawn in fewer than %1 counted attempts is flagged \"too few attempts\"; "
                           "otherwise one with facility above %2 or below %3, or discrimination below 0.")
                .arg(QString::number(roomstats::kFewAttempts), roomstats::percentText(roomstats::kTooEasy),
                     roomstats::percentText(roomstats::kTooHard))};
}

// Text starts with a title line and the notes, and puts a blank line before every section. CSV has
// no title or notes and no blank line before the first section, so the output starts with the bare
// heading Candidates. Any format other than csv is treated as text.
QString plain(const roomstats::Report &report, const QString &room, bool allAttempts, const QString &format)
{
    const Tables tables = tablesOf(report);
    QString text;
    QTextStream out(&text);
    const bool csv = format == QLatin1String("csv");
    if (!csv) {
        out << QStringLiteral("Training room %1").arg(room) << '\n';
        for (const QString &note : notes(allAttempts))
            out << note << '\n';
    }
    const QList<QPair<QString, QList<QStringList>>> sections{{QStringLiteral("Candidates"), tables.candidates},
                                                             {QStringLiteral("Exams"), tables.exams},
                                                             {QStringLiteral("Questions"), tables.questions}};
    for (qsizetype i = 0; i < sections.size(); ++i) {
        if (!csv || i > 0)
            out << '\n';
        out << sections[i].first << '\n';
        writeTable(out, sections[i].second, format);
    }
    // The stream buffers its writes to the string, so without this flush the returned text could
    // lack the last sections.
    out.flush();
    return text;
}

// A column whose every field is a number (or empty) is aligned to the right, with its heading.
QString htmlTable(const QList<QStringList> &table)
{
    QList<bool> numeric(table.first().size(), true);
    for (qsizetype row = 1; row < table.size(); ++row) {
        for (qsizetype column = 0; column < table[row].size() && column < numeric.size(); ++column) {
            bool number = table[row][column].isEmpty();
            if (!number)
                table[row][column].toDouble(&number);
            numeric[column] = numeric[column] && number;
        }
    }
    // The class goes on headings and data cells alike, matching the style rule th.n, td.n, so a
    // heading lines up with its figures. numeric.value gives false for a column past the header's
    // width. Every text is HTML-escaped.
    const auto cell = [&](const char *tag, qsizetype column, const QString &text) {
        return QStringLiteral("<%1%2>%3</%1>")
            .arg(QLatin1String(tag), numeric.value(column) ? QStringLiteral(" class=\"n\"") : QString(),
                 text.toHtmlEscaped());
    };
    QString html = QStringLiteral("<table>\n<thead><tr>");
    for (qsizetype column = 0; column < table.first().size(); ++column)
        html += cell("th", column, table.first()[column]);
    html += QStringLiteral("</tr></thead>\n<tbody>\n");
    for (qsizetype row = 1; row < table.size(); ++row) {
        html += QStringLiteral("<tr>");
        for (qsizetype column = 0; column < table[row].size(); ++column)
            html += cell("td", column, table[row][column]);
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</tbody>\n</table>\n");
}

// Bars of 100 points each over the 1000-point scale (1000 itself in the last).
QString histogram(const QList<int> &scores)
{
    constexpr int kBins = 10;
    QList<int> counts(kBins, 0);
    for (int score : scores)
        ++counts[std::clamp(score / 100, 0, kBins - 1)];
    // highest is at least 1, so with no scores every bar is 0 high instead of dividing by zero.
    // The fullest bar is 180 px tall.
    const int highest = std::max(1, *std::max_element(counts.begin(), counts.end()));
    // The marks under the axis stand at the bars' edges: a bar holds the scores between its two marks.
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"540\" height=\"245\" "
                                 "role=\"img\" aria-label=\"Scores of the attempts counted\">\n"
                                 "<line x1=\"20\" y1=\"200\" x2=\"520\" y2=\"200\" stroke=\"black\"/>\n"
                                 "<text x=\"518\" y=\"215\" font-size=\"11\" text-anchor=\"middle\">1000</text>\n"
                                 "<text x=\"270\" y=\"238\" font-size=\"12\" text-anchor=\"middle\">score (above "
                                 "each bar: the attempts in it)</text>\n");
    for (int bin = 0; bin < kBins; ++bin) {
        // Integer division truncates. With 2 attempts in a bin and 5 in the fullest one, the bar
        // is 2*180/5 = 72 px, drawn from y 128 down to the axis at 200.
        const int height = counts[bin] * 180 / highest;
        // Bars stand 50 px apart and are 46 wide, so the ten of them span x 20 to 516. The count
        // is centred above the bar at x+23, and the lower-edge mark sits under the bar's left
        // edge.
        const int x = 20 + bin * 50;
        // Each arg call fills every occurrence of the lowest marker left, so the repeated %1, %4
        // and %6 get one value each. The title reads, for example, 300-399: 7, and the last bar's
        // title reads 900-1000.
        svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"46\" height=\"%3\" fill=\"#4a78b5\"><title>%4-%5: "
                              "%6</title></rect>\n<text x=\"%7\" y=\"%8\" font-size=\"11\" "
                              "text-anchor=\"middle\">%6</text>\n<text x=\"%1\" y=\"215\" font-size=\"11\" "
                              "text-anchor=\"middle\">%4</text>\n")
                   .arg(x)
                   .arg(200 - height)
                   .arg(height)
                   .arg(bin * 100)
                   .arg(bin == kBins - 1 ? 1000 : bin * 100 + 99)
                   .arg(counts[bin])
                   .arg(x + 23)
                   .arg(195 - height);
    }
    return svg + QStringLiteral("</svg>\n");
}

// Facility across (0 to 1), discrimination up (-1 to 1); flagged questions in red.
QString scatter(const QList<roomstats::QuestionRow> &questions)
{
    // The plot frame maps facility to x = 40 + f*400 and discrimination to y = 140 - d*130. A
    // discrimination of 1 is drawn at y 10, 0 on the dashed line at y 140, and -1 at y 270.
    QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"460\" height=\"300\" role=\"img\" "
        "aria-label=\"Facility against discrimination\">\n"
        "<rect x=\"40\" y=\"10\" width=\"400\" height=\"260\" fill=\"none\" stroke=\"black\"/>\n"
        "<line x1=\"40\" y1=\"140\" x2=\"440\" y2=\"140\" stroke=\"#999\" stroke-dasharray=\"4\"/>\n"
        "<text x=\"240\" y=\"292\" font-size=\"12\" text-anchor=\"middle\">facility (0 to 1)</text>\n"
        "<text x=\"12\" y=\"140\" font-size=\"12\" text-anchor=\"middle\" transform=\"rotate(-90 12 140)\">"
        "discrimination (-1 to 1)</text>\n"
        "<text x=\"40\" y=\"282\" font-size=\"10\" text-anchor=\"middle\">0</text>\n"
        "<text x=\"440\" y=\"282\" font-size=\"10\" text-anchor=\"middle\">1</text>\n"
        "<text x=\"36\" y=\"16\" font-size=\"10\" text-anchor=\"end\">1</text>\n"
        "<text x=\"36\" y=\"144\" font-size=\"10\" text-anchor=\"end\">0</text>\n"
        "<text x=\"36\" y=\"272\" font-size=\"10\" text-anchor=\"end\">-1</text>\n");
    // The facility bounds of the flags, as dashed lines with their values.
    for (const double bound : {roomstats::kTooHard, roomstats::kTooEasy}) {
        // With kTooHard 0.20 and kTooEasy 0.95, the lines stand at x 120.0 and 420.0 and are
        // labelled 0.2 and 0.95 by QString::number.
        const QString x = fixed(40 + bound * 400, 1);
        svg +=
            QStringLiteral("<line x1=\"%1\" y1=\"10\" x2=\"%1\" y2=\"270\" stroke=\"#999\" stroke-dasharray=\"4\"/>\n"
                           "<text x=\"%1\" y=\"282\" font-size=\"10\" text-anchor=\"middle\">%2</text>\n")
                .arg(x, QString::number(bound));
    }
    for (const roomstats::QuestionRow &row : questions) {
        // A question without a discrimination gets no point here, though it keeps its row in the
        // table. That happens with a single draw, or when its right and wrong or the rest of the
        // attempts have no spread.
        if (!row.discrimination)
            continue;
        // The first arg call fills %1 to %3 and the later ones fill %4 to %7 in turn. A facility
        // of 0.5 with a discrimination of 0.4 puts the circle at 240.0, 88.0. Any flag, including
        // too few attempts, paints the circle red.
        svg += QStringLiteral("<g><title>exam %4, question %5: facility %6, discrimination %7</title>"
                              "<circle cx=\"%1\" cy=\"%2\" r=\"4\" fill=\"%3\"/></g>\n")
                   .arg(fixed(40 + row.facility * 400, 1), fixed(140 - *row.discrimination * 130, 1),
                        row.flag.isEmpty() ? QStringLiteral("#4a78b5") : QStringLiteral("#c0392b"))
                   .arg(row.exam)
                   .arg(row.id)
                   .arg(fixed(row.facility, 2), fixed(row.discrimination, 2));
    }
    return svg + QStringLiteral("</svg>\n");
}

// The sections run candidates, exams, the score histogram, then questions with the scatter above
// their table. The room name and the notes are escaped. The only styling is inline CSS, whose
// print rules keep table rows and charts whole on a page.
QString html(const roomstats::Report &report, const QString &room, bool allAttempts)
{
    const Tables tables = tablesOf(report);
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                                  "<title>Training room %1</title>\n<style>\n"
                                  "body { font-family: sans-serif; margin: 2em; }\n"
                                  "table { border-collapse: collapse; margin-bottom: 1.5em; }\n"
                                  "th, td { border: 1px solid #888; padding: 0.2em 0.6em; text-align: left; }\n"
                                  "th.n, td.n { text-align: right; }\n"
                                  "thead { display: table-header-group; }\n"
                                  "tr, svg { page-break-inside: avoid; }\n"
                                  "svg { display: block; margin-bottom: 1.5em; }\n"
                                  "@media print { body { margin: 0; } h2 { page-break-after: avoid; } }\n"
                                  "</style>\n</head>\n<body>\n<h1>Training room %1</h1>\n")
                       .arg(room.toHtmlEscaped());
    for (const QString &note : notes(allAttempts))
        page += QStringLiteral("<p>%1</p>\n").arg(note.toHtmlEscaped());
    page += QStringLiteral("<h2>Candidates</h2>\n") + htmlTable(tables.candidates);
    page += QStringLiteral("<h2>Exams</h2>\n") + htmlTable(tables.exams);
    page += QStringLiteral("<h2>Scores</h2>\n") + histogram(report.scores);
    page += QStringLiteral("<h2>Questions</h2>\n") + scatter(report.questions) + htmlTable(tables.questions);
    return page + QStringLiteral("</body>\n</html>\n");
}

} // namespace

// CSV writes each row as quoted fields joined by commas. Any other format gets padded columns.
void writeTable(QTextStream &out, const QList<QStringList> &table, const QString &format)
{
    if (format == QLatin1String("csv")) {
        for (const QStringList &fields : table) {
            QStringList quoted;
            for (const QString &field : fields)
                quoted.append(csvField(field));
            out << quoted.join(QLatin1Char(',')) << '\n';
        }
        return;
    }
    // The widths are sized from the header's column count, and each is the longest field of that
    // column, header included. For an empty table, value(0) gives an empty list and nothing is
    // written.
    QList<qsizetype> widths(table.value(0).size(), 0);
    for (const QStringList &fields : table)
        for (int column = 0; column < fields.size(); ++column)
            widths[column] = std::max(widths[column], fields[column].size());
    for (const QStringList &fields : table) {
        QStringList padded;
        for (int column = 0; column < fields.size(); ++column)
            padded.append(fields[column].leftJustified(widths[column]));
        // Columns stand two spaces apart, and trimmed drops the padding after the last column. A
        // header exam over a value 12 pads 12 to 4 characters.
        out << padded.join(QStringLiteral("  ")).trimmed() << '\n';
    }
}

// html gives the page. Every other format, text included, goes to plain, which tells csv apart
// itself.
QString render(const roomstats::Report &report, const QString &room, bool allAttempts, const QString &format)
{
    return format == QLatin1String("html") ? html(report, room, allAttempts) : plain(report, room, allAttempts, format);
}

} // namespace roomreport
