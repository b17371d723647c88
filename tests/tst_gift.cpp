// GIFT files read into questions, their faults and the question types left
// out, and questions written as GIFT and read back.
#include "formats/FormatList.h"
#include "formats/Gift.h"
#include "formats/MoodleXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using formats::Question;

namespace {

// Returns true only when the file opens for writing and every byte lands, so a short write fails
// the caller's QVERIFY instead of leaving a partial fixture behind; WriteOnly also truncates any
// file already at that path.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A Moodle XML multiple-choice question with answers of these fractions;
// single is the text of its <single>, none when empty.
QByteArray moodleQuestion(const QByteArray &single, const QList<double> &fractions)
{
    // Built as raw bytes with no XML declaration; each answer's text is its 0-based index ("0",
    // "1", …), while the expected remarks count answers from 1.
    QByteArray quiz = "<quiz><question type=\"multichoice\"><questiontext><text>Q</text></questiontext>";
    // When single is empty the <single> element is left out entirely, which is what the "no
    // <single> is single" row depends on.
    if (!single.isEmpty())
        quiz += "<single>" + single + "</single>";
    // QByteArray::number uses the 'g' format with six significant digits by default, so 33.33333
    // is written as 33.3333 and three such thirds add up to 99.9999 in the file; the "multiple,
    // thirds" row then expects all three still to be right.
    for (qsizetype i = 0; i < fractions.size(); ++i)
        quiz += "<answer fraction=\"" + QByteArray::number(fractions[i]) + "\"><text>" + QByteArray::number(i)
                + "</text></answer>";
    return quiz + "</question></quiz>";
}

} // namespace

// A data-driven Qt test: each *_data slot fills a table of named rows, and the slot of the same
// name without the suffix runs once per row and reads the columns back with QFETCH.
class TestGift : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives one GIFT text and the single question it must yield: its trimmed text, its
    // choices in order, which are right, the explanation built from feedback, and the line where
    // the question starts; that line counts a title but not comments or a category, e.g. 5 for the
    // "::Port 80::" row.
    void readsOneQuestion_data()
    {
        QTest::addColumn<QByteArray>("gift");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QList<bool>>("right");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<int>("line");

        // Text before the block is trimmed, so the space before { does not end up in the question
        // text.
        QTest::newRow("one right answer") << QByteArray("What is 2+2? {=4 ~3 ~5}") << "What is 2+2?"
                                          << QStringList{"4", "3", "5"} << QList<bool>{true, false, false} << "" << 1;
        QTest::newRow("text and answers over several lines")
            << QByteArray("\n\n  Which colour\n  is the sky?\n{\n    ~green\n    =blue\n}\n")
            << "Which colour\n  is the sky?" << QStringList{"green", "blue"} << QList<bool>{false, true} << "" << 3;
        QTest::newRow("comments, category and title before the question")
            << QByteArray("// a file of questions\n$CATEGORY: $course$/Networks\n\n// about ports\n::Port 80::\n"
                          "Which port does HTTP use?\n// not this one: 443\n{=80 ~21}")
            << "Which port does HTTP use?" << QStringList{"80", "21"} << QList<bool>{true, false} << "" << 5;
        QTest::newRow("escaped characters are text")
            << QByteArray("::T\\:1:: Is 1\\=1 \\{really\\}\\: a\\~b \\#1, C:\\\\temp\\nor not?"
                          " {=yes\\#1 ~no\\~ \\= ~x\\\\y}")
            << "Is 1=1 {really}: a~b #1, C:\\temp\nor not?" << QStringList{"yes#1", "no~ =", "x\\y"}
            << QList<bool>{true, false, false} << "" << 1;
        // A backslash before a character that is not one of the escapes stays in the text together
        // with that character.
        QTest::newRow("a backslash before anything else stays")
            << QByteArray("Path a\\b? {=c\\d ~e}") << "Path a\\b?" << QStringList{"c\\d", "e"}
            << QList<bool>{true, false} << "" << 1;
        // Positive weights 50 + 50 make 100, so both are right; the -100 weight, the 0 weight and
        // the unweighted ~9 are all wrong.
        QTest::newRow("weights: positive is right when they make up 100 %")
            << QByteArray("Pick the primes. {~%50%2 ~%50%3 ~%-100%4 ~%0%6 ~9}") << "Pick the primes."
            << QStringList{"2", "3", "4", "6", "9"} << QList<bool>{true, true, false, false, false} << "" << 1;
        // Three weights of 33.33333 add to 99.99999, which the row still expects to count as 100.
        QTest::newRow("weights: three thirds")
            << QByteArray("Pick the primes. {~%33.33333%2 ~%33.33333%3 ~%33.33333%5 ~%-100%4}") << "Pick the primes."
            << QStringList{"2", "3", "5", "4"} << QList<bool>{true, true, true, false} << "" << 1;
        // "%50 off" has no closing %, so it is not read as a weight and the whole string, %
        // included, becomes the answer text.
        QTest::newRow("an unclosed weight is text")
            << QByteArray("Sale? {=yes ~%50 off}") << "Sale?" << QStringList{"yes", "%50 off"}
            << QList<bool>{true, false} << "" << 1;
        // A true/false block always yields the choices "True" then "False", with the key set by
        // the letter.
        QTest::newRow("{T}") << QByteArray("The sun is a star. {T}") << "The sun is a star."
                             << QStringList{"True", "False"} << QList<bool>{true, false} << "" << 1;
        // The long spelling, upper case, with no space before the brace.
        QTest::newRow("{FALSE}") << QByteArray("The moon is a star.{FALSE}") << "The moon is a star."
                                 << QStringList{"True", "False"} << QList<bool>{false, true} << "" << 1;
        // The first # feedback goes to the wrong answer (here False) and the second to the right
        // one; the explanation puts the general feedback first, then a blank line, then "choice:
        // feedback" lines in choice order.
        QTest::newRow("true/false feedback: for a wrong, then a right answer")
            << QByteArray("The sun is a star. {TRUE#No, it is.#Yes.####A star gives off light.}")
            << "The sun is a star." << QStringList{"True", "False"} << QList<bool>{true, false}
            << "A star gives off light.\n\nTrue: Yes.\nFalse: No, it is." << 1;
        // With only one feedback it belongs to the wrong answer, which under {F} is True.
        QTest::newRow("{F} with only the feedback for a wrong answer")
            << QByteArray("Two is odd. {F#Two is even.}") << "Two is odd." << QStringList{"True", "False"}
            << QList<bool>{false, true} << "True: Two is even." << 1;
        // Feedback after #### is the general one and comes first; Nice has no feedback, so no line
        // is made for it, and \n inside feedback turns into a newline.
        QTest::newRow("general and per-answer feedback")
            << QByteArray("Capital of France?{\n=Paris#Right.\n~Lyon#No, that is\\nanother city.\n~Nice\n"
                          "####Paris has been the capital\\nfor centuries.\n}")
            << "Capital of France?" << QStringList{"Paris", "Lyon", "Nice"} << QList<bool>{true, false, false}
            << "Paris has been the capital\nfor centuries.\n\nParis: Right.\nLyon: No, that is\nanother city." << 1;
        // Without general feedback the explanation starts straight with the per-answer lines and
        // has no leading blank line.
        QTest::newRow("per-answer feedback only")
            << QByteArray("Pick a. {=a ~b#Not b.}") << "Pick a." << QStringList{"a", "b"} << QList<bool>{true, false}
            << "b: Not b." << 1;
        // A [plain] marker after the title and a [moodle] marker on an answer are both removed; in
        // plain text <b> stays literal.
        QTest::newRow("[plain] and [moodle] markers go")
            << QByteArray("::t::[plain] Is <b> a tag? {=[moodle]yes ~no}") << "Is <b> a tag?"
            << QStringList{"yes", "no"} << QList<bool>{true, false} << "" << 1;
        // Markdown is not rendered: the asterisks stay in the text.
        QTest::newRow("[markdown] text stays as written")
            << QByteArray("[markdown]Is **this** bold? {=yes ~no}") << "Is **this** bold?" << QStringList{"yes", "no"}
            << QList<bool>{true, false} << "" << 1;
        // HTML tags are dropped, named and numeric (decimal and hex) entities decoded, a run of
        // spaces and newlines turned into one space, and paragraph ends and <br/> turned into
        // newlines; answers and feedback follow the question's format, except the answer marked
        // [plain], which stays literal.
        QTest::newRow("[html]: tags go, entities are decoded, breaks kept")
            << QByteArray("[html]<p>Is 3 &lt; 4 &amp;&nbsp;5&#62;2   &#x263A;\n &eacute;?</p>"
                          "<p class\\=\"x\">Second<br/>line</p>{\n=<i>yes</i> &quot;sure&quot;#<b>Good</b>\n"
                          "~[plain]<i>no</i>\n####<p>See&#160;<a href\\=\"x\">here</a></p>}")
            << QString::fromUtf8("Is 3 < 4 & 5>2 \u263A \u00E9?\nSecond\nline")
            << QStringList{"yes \"sure\"", "<i>no</i>"} << QList<bool>{true, false} << "See here\n\nyes \"sure\": Good"
            << 1;
        // An answer's own [html] marker covers only that answer; the second one keeps the
        // question's plain format, so its &amp; is not decoded.
        QTest::newRow("an answer of its own format")
            << QByteArray("Pick. {=[html]a&amp;b ~a&amp;b}") << "Pick." << QStringList{"a&b", "a&amp;b"}
            << QList<bool>{true, false} << "" << 1;
        QTest::newRow("Windows line ends and a byte order mark")
            << QByteArray("\xEF\xBB\xBF// c\r\nFirst\r\nsecond? {\r\n=a\r\n~b\r\n}\r\n") << "First\nsecond?"
            << QStringList{"a", "b"} << QList<bool>{true, false} << "" << 2;
    }
    // Runs one row of readsOneQuestion_data through parseGift and checks every field of the single
    // question it produces.
    void readsOneQuestion()
    {
        QFETCH(QByteArray, gift);
        QFETCH(QString, text);
        QFETCH(QStringList, choices);
        QFETCH(QList<bool>, right);
        QFETCH(QString, explanation);
        QFETCH(int, line);

        // An empty folder path is enough because no row refers to a picture.
        const Result<formats::Parsed> parsed = formats::parseGift(gift, QString());
        // On failure, QVERIFY2 prints the parser's own error text.
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(parsed->skipped.size(), 0);
        QCOMPARE(parsed->questions.size(), 1);
        const Question &question = parsed->questions.first();
        QCOMPARE(question.text, text);
        QCOMPARE(question.choices, choices);
        QCOMPARE(question.right, right);
        QCOMPARE(question.explanation, explanation);
        QCOMPARE(question.line, line);
        // No row carries a markdown image, so no picture may appear.
        QVERIFY(question.picture.isEmpty());
    }

    // GIFT and Moodle XML key alike: only full credit is right, or in a
    // multiple-answer question positive credits that make up 100 %; what the
    // key cannot hold of the author's credits is told, or the question skipped.
    void keysComeFromFullCredit_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<bool>>("right"); // empty: skipped
        QTest::addColumn<QString>("told");      // the remark or why it is skipped
        // One = makes this a single-answer question: the = answer alone is right, and the 50 %
        // weight on answer 2 is reported as dropped while the question is kept.
        QTest::newRow("GIFT: one = among weights")
            << QByteArray("Q? {~wrong ~%50%half =full}") << QList<bool>{false, false, true}
            << "partial credit of answers 2 dropped";
        // Two full-credit answers cannot be one key, so the question is skipped and the reason
        // given.
        QTest::newRow("GIFT: two =") << QByteArray("Q? {=a =b ~c}") << QList<bool>()
                                     << "a single-answer question with answers 1, 2 of full credit: it can have one "
                                        "right answer";
        // Positive weights add to 150, not 100, so only the 100 % answer is right and the 50 % one
        // is reported; the negative weight is not mentioned.
        QTest::newRow("GIFT: weights that do not make 100 %")
            << QByteArray("Q? {~%100%a ~%50%b ~%-50%c}") << QList<bool>{true, false, false}
            << "partial credit of answers 2 dropped";
        // 50 + 50 makes 100, so both are right and nothing is said.
        QTest::newRow("GIFT: weights of halves")
            << QByteArray("Q? {~%50%a ~%-100%b ~%50%c}") << QList<bool>{true, false, true} << "";
        // Fractions 100, 0, 50, 0: answer 1 is right and the 50 on answer 3 (counted from 1) is
        // reported.
        QTest::newRow("Moodle: single, with partial credit")
            << moodleQuestion("true", {100, 0, 50, 0}) << QList<bool>{true, false, false, false}
            << "partial credit of answers 3 dropped";
        // Two answers at 100 in a single-answer question: skipped.
        QTest::newRow("Moodle: single, two of full credit")
            << moodleQuestion("true", {100, 0, 100}) << QList<bool>()
            << "a single-answer question with answers 1, 3 of full credit: it can have one right answer";
        // When nothing reaches 100 the best answer, here 50, is taken as right; both remarks are
        // joined with "; " into one message.
        QTest::newRow("Moodle: single, the best only partial")
            << moodleQuestion("true", {0, 50, 25}) << QList<bool>{false, true, false}
            << "answer 2, worth 50 %, is taken as the right one; partial credit of answers 3 dropped";
        // A tie for the best partial credit leaves no single right answer, so the question is
        // skipped.
        QTest::newRow("Moodle: single, two best alike")
            << moodleQuestion("true", {50, 50, 0}) << QList<bool>()
            << "a single-answer question whose answers 1, 2 share the best credit, 50 %: it can have one right answer";
        // With no <single> element the question is treated as single-answer: 100 is right and the
        // 30 is reported.
        QTest::newRow("Moodle: no <single> is single")
            << moodleQuestion("", {100, 30}) << QList<bool>{true, false} << "partial credit of answers 2 dropped";
        // After formatting the thirds add to 99.9999 and still count as 100; the -100 answer is
        // wrong and not reported.
        QTest::newRow("Moodle: multiple, thirds") << moodleQuestion("false", {33.33333, 33.33333, -100, 33.33333})
                                                  << QList<bool>{true, true, false, true} << "";
        // 100 + 50 is 150, so only the full-credit answer is right.
        QTest::newRow("Moodle: multiple, short of 100 %")
            << moodleQuestion("false", {100, 50, -50}) << QList<bool>{true, false, false}
            << "partial credit of answers 2 dropped";
    }
    void keysComeFromFullCredit()
    {
        QFETCH(QByteArray, file);
        QFETCH(QList<bool>, right);
        QFETCH(QString, told);
        // The parser is picked by the first byte: '<' means Moodle XML, anything else GIFT.
        const Result<formats::Parsed> parsed =
            file.startsWith('<') ? formats::parseMoodleXml(file) : formats::parseGift(file, QString());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        // An empty right list in a row means the question is expected to be skipped, leaving no
        // questions.
        QCOMPARE(parsed->questions.size(), right.isEmpty() ? 0 : 1);
        QStringList said;
        // Remarks are listed before skip reasons; each row expects at most one message in total.
        for (const formats::Skipped &remark : parsed->remarks + parsed->skipped)
            said.append(remark.why);
        QCOMPARE(said, told.isEmpty() ? QStringList() : QStringList{told});
        if (!right.isEmpty())
            QCOMPARE(parsed->questions.first().right, right);
    }

    // Every fault of a file is told in one run, each with its line, up to twenty.
    void everyFaultIsToldInOneRun()
    {
        const QByteArray gift = "Fine? {=a ~b}\n\nBroken? {=a ~b\n\nGood? {=c ~d}\n\n::T\nBroken {=a ~b}\n";
        const Result<formats::Parsed> parsed = formats::parseGift(gift, QString());
        QVERIFY(!parsed);
        // One line per fault, each starting with "line: ".
        QCOMPARE(parsed.error().split(u'\n').size(), 2);
        QVERIFY2(parsed.error().startsWith("3: ") && parsed.error().contains("\n7: "), qPrintable(parsed.error()));

        const Result<formats::Parsed> many = formats::parseGift(QByteArray("x}\n\n").repeated(25), QString());
        QVERIFY(!many);
        const QStringList lines = many.error().split(u'\n');
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.first(), "1: a } with no { before it");
        QCOMPARE(lines.last(), "and 5 more faults");
    }

    // Questions come out in file order, each with the line it starts on.
    void readsQuestionsInTurnWithTheirLines()
    {
        const QByteArray gift = "// three questions\n"
                                "\n"
                                "One? {=a ~b}\n"
                                "\n\n"
                                "::Two::\n"
                                "Two? {T}\n"
                                "   \t\n"
                                "$CATEGORY: tom\n"
                                "\n"
                                "Three?\n"
                                "{~c =d}\n";
        const Result<formats::Parsed> parsed = formats::parseGift(gift, QString());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(parsed->questions.size(), 3);
        QCOMPARE(parsed->questions[0].text, "One?");
        QCOMPARE(parsed->questions[0].line, 3);
        QCOMPARE(parsed->questions[1].text, "Two?");
        QCOMPARE(parsed->questions[1].line, 6);
        QCOMPARE(parsed->questions[2].text, "Three?");
        QCOMPARE(parsed->questions[2].line, 11);
    }

    // Markdown image references resolve against the folder passed to parseGift; the image syntax
    // is removed from the text, and the file's bytes and bare name are stored on the question.
    void readsTheMarkdownPictureFromTheFolder()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The content is not a real image: the parser is expected to copy the bytes unchanged, so
        // any bytes will do.
        const QByteArray png("\x89PNG\r\n\x1a\n-not-really-an-image", 28);
        QVERIFY(writeFile(folder.filePath("chart one.png"), png));
        // A subfolder shows that a relative path with a directory is followed and only the bare
        // name is kept.
        QVERIFY(QDir(folder.path()).mkdir("img"));
        QVERIFY(writeFile(folder.filePath("img/plan.jpg"), "\xFF\xD8\xFF-jpeg"));

        // The first link spells its space as %20; the second puts the path in <> and adds a quoted
        // title; the third is [plain], so its image syntax is just text and none.png never has to
        // exist.
        const QByteArray gift = "[markdown]Look at this chart:\n![A chart](chart%20one.png)\n"
                                "What does it show? {=x ~y}\n"
                                "\n"
                                "[markdown]![](<img/plan.jpg> \"the plan\") Where is the door? {=left ~right}\n"
                                "\n"
                                "[plain]![not a picture](none.png) {=a ~b}\n";
        const Result<formats::Parsed> parsed = formats::parseGift(gift, folder.path());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(parsed->questions.size(), 3);
        // The image line is removed and the text lines on either side are joined by one newline.
        QCOMPARE(parsed->questions[0].text, "Look at this chart:\nWhat does it show?");
        QCOMPARE(parsed->questions[0].picture, png);
        QCOMPARE(parsed->questions[0].pictureName, "chart one.png");
        // A leading image and the space after it are dropped from the text.
        QCOMPARE(parsed->questions[1].text, "Where is the door?");
        QCOMPARE(parsed->questions[1].picture, QByteArray("\xFF\xD8\xFF-jpeg"));
        QCOMPARE(parsed->questions[1].pictureName, "plan.jpg");
        QCOMPARE(parsed->questions[2].text, "![not a picture](none.png)");
        QVERIFY(parsed->questions[2].picture.isEmpty());
    }

    // Question types the parser does not handle, and questions with no text, are skipped with a
    // reason and their line rather than failing the file; only two of the ten questions are kept.
    void skipsOtherQuestionTypes()
    {
        const QByteArray gift = "Write about GIFT. {}\n" // 1
                                "\n"
                                "Capital of France? {=Paris =paris}\n" // 3
                                "\n"
                                "Match. {\n=cat -> meow\n=dog -> woof\n}\n" // 5
                                "\n"
                                "::Num:: Pi to two places? {#3.14:0.005}\n" // 10
                                "\n"
                                "Moodle costs {~lots =nothing} to download.\n" // 12
                                "\n"
                                "Just a description, no answers.\n" // 14
                                "\n"
                                "Kept? {=yes ~no}\n" // 16
                                "\n"
                                "An essay\nover lines {\n####Any answer will do.\n}\n" // 18
                                "\n"
                                "[markdown]![](p.png) and ![](p.png)? {=a ~b}\n" // 23: one picture, shown twice
                                "\n"
                                "[markdown]![](p.png) {=a ~b}\n"; // 25
        QTemporaryDir folder;
        // The file holds the three bytes "png", which the kept question's picture must then equal.
        QVERIFY(writeFile(folder.filePath("p.png"), "png"));
        const Result<formats::Parsed> parsed = formats::parseGift(gift, folder.path());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(parsed->questions.size(), 2);
        QCOMPARE(parsed->questions.first().text, "Kept?");
        // Both references to p.png are removed from the text, leaving "and ?", and only one
        // picture is stored.
        QCOMPARE(parsed->questions.last().text, "and ?");
        QCOMPARE(parsed->questions.last().picture, "png");

        // Expected skips in file order: what the block holds decides the type, e.g. only = answers
        // means short-answer and text after the block means missing-word.
        const QList<QPair<int, QString>> expected = {
            {1, "essay"},         {3, "short-answer"}, {5, "matching"}, {10, "numerical"},
            {12, "missing-word"}, {14, "description"}, {18, "essay"},   {25, "no question text"},
        };
        QCOMPARE(parsed->skipped.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(parsed->skipped[i].line, expected[i].first);
            // Only a key word is matched, so the wording around it may change.
            QVERIFY2(parsed->skipped[i].why.contains(expected[i].second), qPrintable(parsed->skipped[i].why));
        }
    }

    // Each row puts a good question first, so the fault is reported on a later line that marks the
    // broken question or the offending line within it.
    void failsOnAFaultWithItsLine_data()
    {
        QTest::addColumn<QByteArray>("gift");
        QTest::addColumn<QString>("start");

        const QByteArray good = "Fine? {=a ~b}\n\n";
        QTest::newRow("an unclosed block") << good + "Broken? {=a ~b\n"
                                           << "3: ";
        // A blank line inside a block ends the question, so the block counts as unclosed.
        QTest::newRow("a block cut by a blank line") << good + "Broken? {\n=a\n\n~b\n}\n"
                                                     << "3: ";
        QTest::newRow("a } with no {") << good + "Broken?\n=a ~b}\n"
                                       << "4: ";
        // The nested { is reported on its own line, not the question's.
        QTest::newRow("a { inside a block") << good + "Broken? {=a\n~{b}\n"
                                            << "4: ";
        QTest::newRow("two blocks") << good + "Broken? {=a ~b}\nand {=c ~d}\n"
                                    << "4: ";
        QTest::newRow("an answer with no text") << good + "Broken? {\n=a\n~\n~c\n}\n"
                                                << "5: ";
        // A weight followed straight by # feedback leaves the answer with no text.
        QTest::newRow("a weighted answer with no text") << good + "Broken? {=a ~%50%#why}"
                                                        << "3: ";
        // Once its tags are removed the html answer has no text left.
        QTest::newRow("an html answer that is only tags") << good + "Broken? {=a ~[html]<br>}"
                                                          << "3: ";
        // %fifty% is closed but is not a number, so it is a fault rather than text.
        QTest::newRow("a weight that is not a number") << good + "Broken? {\n~%fifty%a\n~b\n}"
                                                       << "4: ";
        // Inside a block, words before the first = or ~ are a fault.
        QTest::newRow("text before the first answer") << good + "Broken? {\nthis =a ~b}"
                                                      << "4: ";
        // A title opened with :: and never closed on its line.
        QTest::newRow("a title not closed") << good + "::Title\nBroken? {=a ~b}"
                                            << "3: ";
        // A title and a block with no text between them is a fault here, not a skip.
        QTest::newRow("answers with no question") << good + "// c\n::T:: {=a ~b}"
                                                  << "4: ";
        QTest::newRow("a missing picture") << good + "\n[markdown]See ![](nowhere.png)\n{=a ~b}"
                                           << "4: ";
    }
    void failsOnAFaultWithItsLine()
    {
        QFETCH(QByteArray, gift);
        QFETCH(QString, start);
        // A real, empty folder is passed so picture lookups run and find nothing.
        QTemporaryDir folder;
        const Result<formats::Parsed> parsed = formats::parseGift(gift, folder.path());
        QVERIFY(!parsed);
        QVERIFY2(parsed.error().startsWith(start), qPrintable(parsed.error()));
        // The message must say more than the line prefix.
        QVERIFY(parsed.error().size() > start.size() + 5);
    }

    // Every cut of a file parses to questions or a fault, never a crash or a hang.
    void survivesEveryCutOfAFile()
    {
        // The text touches escapes, a title, html with an entity, weights, per-answer and general
        // feedback, true/false feedback, a markdown image and a matching question, so the cuts
        // below stop at every point inside each of them.
        const QByteArray gift = "// c\n$CATEGORY: x\n\n::T\\:1::[html]<p>A &amp; b\\n</p>{\n=%50%a#f\n~%-100%b\\~\n"
                                "####g}\n\nQ? {TRUE#x#y####z}\n\n[markdown]![](x.png) q {~a =b}\n\nM {=a -> b}\n";
        // Each prefix from zero bytes up to the whole text is parsed and the result ignored: the
        // test passes as long as every call returns.
        for (qsizetype size = 0; size <= gift.size(); ++size)
            (void)formats::parseGift(gift.left(size), QString());
        (void)formats::parseGift(QByteArray("\xFF\xFE\x00{\\", 5), QString());
    }

    void roundTripsQuestions()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Seven questions each cover a case the writer has to handle: escapes, several right
        // answers, true/false, pictures with names that clash or are missing, and a lone choice.
        QList<Question> questions(7);
        questions[0].text = "Which is right?";
        questions[0].choices = {"This one", "That one", "Neither"};
        questions[0].right = {true, false, false};
        questions[0].explanation = "Because.";
        // The text holds every GIFT special character, a marker, a comment marker and a blank
        // line, all of which must be escaped when written or the text would not come back intact.
        questions[1].text = "Special: ~ = # { } : \\ % [html] and //\nsecond line\n\nafter a blank line";
        questions[1].choices = {"a = b", "{x}", "~#:", "%50% off", "[markdown] c", "e -> f", "path\\n"};
        // Three right answers among seven force the multiple-answer form with weights.
        questions[1].right = {true, true, false, false, true, false, false};
        questions[1].explanation = "General: line one\nline two\n\nThis one: was right";
        questions[2].text = "Is the sun a star?";
        questions[2].choices = {"True", "False"};
        questions[2].right = {true, false};
        // Brackets at the start of the explanation must not be taken as a format marker when read
        // back.
        questions[2].explanation = "[It is]";
        questions[3].text = "A picture named by the bank";
        questions[3].choices = {"a", "b"};
        questions[3].right = {false, true};
        questions[3].picture = QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11);
        questions[3].pictureName = "exhibit.png";
        // Same picture name as question 3 but different bytes, so the writer must store it under
        // another name.
        questions[4].text = "Another picture of the same name";
        questions[4].choices = {"a", "b", "c", "d"};
        questions[4].right = {true, true, true, false};
        questions[4].picture = "GIF89a-other-bytes";
        questions[4].pictureName = "exhibit.png";
        // No picture name: the writer has to choose one, and the check below expects a .jpg
        // ending.
        questions[5].text = "A picture with no name";
        questions[5].choices = {"only", "all right"};
        questions[5].right = {true, true};
        questions[5].picture = "\xFF\xD8\xFF-jpeg";
        questions[6].text = "A single choice";
        questions[6].choices = {"right"};
        questions[6].right = {true};

        // writeGift stores the pictures in the folder and returns the GIFT text; reading that text
        // back from the same folder must find them.
        const Result<QByteArray> written = formats::writeGift(questions, folder.path());
        QVERIFY2(written, qPrintable(written.error()));
        const Result<formats::Parsed> parsed = formats::parseGift(*written, folder.path());
        // On failure the written text is printed too, so the faulty output can be seen.
        QVERIFY2(parsed, qPrintable(parsed.error() + "\n" + QString::fromUtf8(*written)));
        QCOMPARE(parsed->skipped.size(), 0);
        QCOMPARE(parsed->questions.size(), questions.size());
        for (qsizetype i = 0; i < questions.size(); ++i) {
            const Question &back = parsed->questions[i];
            QCOMPARE(back.text, questions[i].text);
            QCOMPARE(back.choices, questions[i].choices);
            QCOMPARE(back.right, questions[i].right);
            QCOMPARE(back.explanation, questions[i].explanation);
            // Picture bytes must match exactly; names are checked on their own below, since the
            // writer may change them.
            QCOMPARE(back.picture, questions[i].picture);
        }
        // Pictures keep their names and extensions, and a taken name is not overwritten.
        QCOMPARE(parsed->questions[3].pictureName, "exhibit.png");
        QVERIFY(parsed->questions[4].pictureName != "exhibit.png");
        QVERIFY(parsed->questions[4].pictureName.endsWith(".png"));
        QVERIFY(parsed->questions[5].pictureName.endsWith(".jpg"));
        // One right answer among wrong ones is written the plain way, a true/false question as {T}.
        QVERIFY(written->contains("=This one"));
        // A true/false question is written with its block on its own lines and the answer indented
        // four spaces.
        QVERIFY(written->contains("Is the sun a star? {\n    T\n"));
    }

    // A category names the objective of the questions after it: its last
    // part, whatever course or context it starts with.
    void theCategoryNamesTheObjective_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("objectives"); // of the questions read, in turn
        // Each question ends in a blank line so that questions and categories stay apart.
        const QByteArray q = "Q? {=a ~b}\n\n";
        QTest::newRow("GIFT: no category") << q << QStringList{""};
        // Only the last part of the path is kept, and it holds until the next category.
        QTest::newRow("GIFT: the last part, for every question after it")
            << "$CATEGORY: $course$/top/Networks/2.3 Routing\n\n" + q + q + "$CATEGORY: $course$/top/Switching\n\n" + q
            << QStringList{"2.3 Routing", "2.3 Routing", "Switching"};
        // A category with no course prefix is used whole; one that ends at the course's top gives
        // an empty objective.
        QTest::newRow("GIFT: the course's top is no objective")
            << "$CATEGORY: Ports\n\n" + q + "$CATEGORY: $course$/top\n\n" + q << QStringList{"Ports", ""};
        // A doubled slash inside a part is read as one literal slash, not as a separator.
        QTest::newRow("GIFT: a doubled slash is one in the name")
            << "$CATEGORY: $system$/top/TCP//IP basics\n\n" + q << QStringList{"TCP/IP basics"};
        // One multiple-choice question with no <single>, reused for every Moodle row.
        const QByteArray m = "<question type=\"multichoice\"><questiontext><text>Q</text></questiontext>"
                             "<answer fraction=\"100\"><text>a</text></answer><answer fraction=\"0\"><text>b</text>"
                             "</answer></question>";
        // Builds a Moodle category entry, which is written as a question of type "category".
        auto category = [](const QByteArray &path) {
            return "<question type=\"category\"><category><text>" + path
                   + "</text></category><info format=\"html\">"
                     "<text></text></info><idnumber></idnumber></question>";
        };
        QTest::newRow("Moodle: no category") << "<quiz>" + m + "</quiz>" << QStringList{""};
        // The question before any category has no objective, and a later category at the top
        // clears it again.
        QTest::newRow("Moodle: the last part, for every question after it")
            << "<quiz>" + m + category("$course$/top/Default for Net/1.0 Models") + m + m + category("$course$/top") + m
                   + "</quiz>"
            << QStringList{"", "1.0 Models", "1.0 Models", ""};
        // A path with no "top" part still gives its last part.
        QTest::newRow("Moodle 1.9: no top")
            << "<quiz>" + category("$course$/Subnetting") + m + "</quiz>" << QStringList{"Subnetting"};
    }
    void theCategoryNamesTheObjective()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, objectives);
        const Result<formats::Parsed> parsed =
            file.startsWith('<') ? formats::parseMoodleXml(file) : formats::parseGift(file, QString());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        // Categories must never be counted as skipped questions.
        QCOMPARE(parsed->skipped.size(), 0);
        QStringList read;
        for (const Question &question : parsed->questions)
            read.append(question.objective);
        QCOMPARE(read, objectives);
    }

    // Each format that writes carries the objectives back as categories.
    void objectivesGoOutAndComeBack_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("GIFT") << "gift";
        QTest::newRow("Moodle XML") << "moodle";
    }
    void objectivesGoOutAndComeBack()
    {
        QFETCH(QString, format);
        // Repeated, empty and punctuated objectives, including a slash that GIFT has to double in
        // its path.
        const QStringList objectives{"2.3 Routing", "2.3 Routing", "", "TCP/IP: the stack", "2.3 Routing"};
        QList<Question> questions;
        for (const QString &objective : objectives) {
            Question question;
            // Texts Q0, Q1 … make every question distinct.
            question.text = "Q" + QString::number(questions.size());
            question.choices = {"a", "b"};
            question.right = {true, false};
            question.objective = objective;
            questions.append(question);
        }
        // writerNamed gives a Format that both writes and reads; QVERIFY fails the test if no
        // format has that name.
        const formats::Format *writer = formats::writerNamed(format);
        QVERIFY(writer);
        // No pictures, so no folder is needed.
        const Result<QByteArray> written = writer->write(questions, QString());
        QVERIFY2(written, qPrintable(written.error()));
        // The same Format object reads back what it wrote.
        const Result<formats::Parsed> parsed = writer->read(*written, QString());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QStringList read;
        for (const Question &question : parsed->questions)
            read.append(question.objective);
        QCOMPARE(read, objectives);
        // Questions without objectives are written as before: no category at all.
        for (Question &question : questions)
            question.objective.clear();
        // Both case spellings are checked, so neither a GIFT nor a Moodle category can slip
        // through.
        QVERIFY(!writer->write(questions, QString())->contains("category"));
        QVERIFY(!writer->write(questions, QString())->contains("CATEGORY"));
    }

    // Writing stops with an error that names the picture when its file cannot be created.
    void writingFailsWhenAPictureCannotBeWritten()
    {
        QTemporaryDir folder;
        // A plain file stands where the folder should be, so the picture cannot be placed inside
        // it.
        const QString notAFolder = folder.filePath("file");
        QVERIFY(writeFile(notAFolder, "x"));
        Question question;
        question.text = "Q";
        question.choices = {"a", "b"};
        question.right = {true, false};
        question.picture = "bytes";
        question.pictureName = "p.png";
        // Only a question that carries a picture needs the folder, so this one is what makes
        // writeGift fail.
        const Result<QByteArray> written = formats::writeGift({question}, notAFolder);
        QVERIFY(!written);
        QVERIFY2(written.error().contains("p.png"), qPrintable(written.error()));
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestGift)
#include "tst_gift.moc"
