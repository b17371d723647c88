// Moodle XML: reading a quiz exported from a question bank, and writing one
// that reads back as the same questions.
#include "formats/MoodleXml.h"

#include <QRegularExpression>
#include <QTest>
#include <QXmlStreamReader>

using formats::Question;

namespace {

// A quiz as the question bank exports it: a category, HTML in CDATA and
// escaped, plain text, true/false, types that cannot be added, and pictures.
const QByteArray kQuiz = R"(<?xml version="1.0" encoding="UTF-8"?>
<quiz>
<!-- question: 0  -->
  <question type="category">
    <category><text>$course$/top/Networking</text></category>
  </question>
  <question type="multichoice">
    <name><text>Ports</text></name>
    <questiontext format="html">
      <text><![CDATA[<p dir="ltr">Which port does <b>HTTPS</b> use?&nbsp;</p>
<p>Pick one &amp; only one.</p>]]></text>
    </questiontext>
    <generalfeedback format="html">
      <text><![CDATA[<p>HTTPS &#8211; port 443.</p>]]></text>
    </generalfeedback>
    <defaultgrade>1.0000000</defaultgrade>
    <single>true</single>
    <shuffleanswers>true</shuffleanswers>
    <answernumbering>abc</answernumbering>
    <answer fraction="0" format="html">
      <text><![CDATA[<p>80</p>]]></text>
      <feedback format="html"><text><![CDATA[<p>That is <i>HTTP</i>.</p>]]></text></feedback>
    </answer>
    <answer fraction="100" format="html">
      <text><![CDATA[<p>443</p>]]></text>
      <feedback format="html"><text></text></feedback>
    </answer>
    <answer fraction="0" format="html">
      <text>&lt;p&gt;8080&lt;/p&gt;</text>
    </answer>
  </question>
  <question type="multichoice">
    <name><text>Private ranges</text></name>
    <questiontext format="html">
      <text>&lt;p&gt;Which ranges are private?&lt;br/&gt;Choose &lt;em&gt;two&lt;/em&gt;.&lt;/p&gt;</text>
    </questiontext>
    <generalfeedback format="html"><text></text></generalfeedback>
    <single>false</single>
    <answer fraction="50" format="html"><text>10.0.0.0/8</text></answer>
    <answer fraction="-100" format="html">
      <text>8.8.8.0/24</text>
      <feedback format="html"><text>&lt;p&gt;Public: a resolver&amp;apos;s range&lt;/p&gt;</text></feedback>
    </answer>
    <answer fraction="50" format="html"><text>192.168.0.0/16</text></answer>
  </question>
  <question type="multichoice">
    <name><text>Bold</text></name>
    <questiontext format="plain_text">
      <text>What does &lt;b&gt; mean in HTML?
Answer briefly.</text>
    </questiontext>
    <answer fraction="100" format="plain_text"><text>Bold &amp;amp; strong</text></answer>
    <answer fraction="0" format="plain_text"><text>a &lt; b</text></answer>
  </question>
  <question type="shortanswer">
    <name><text>Mask</text></name>
    <questiontext format="html"><text>Write the mask of a /24.</text></questiontext>
    <answer fraction="100"><text>255.255.255.0</text></answer>
  </question>
  <question type="truefalse">
    <name><text>Addresses</text></name>
    <questiontext format="moodle_auto_format">
      <text>A /24 network has 254 usable addresses.
Count them.</text>
    </questiontext>
    <generalfeedback><text>Network and broadcast are not usable.</text></generalfeedback>
    <answer fraction="0"><text>false</text><feedback><text>No.</text></feedback></answer>
    <answer fraction="100"><text>true</text><feedback><text>Yes: 256 - 2.</text></feedback></answer>
  </question>
  <question type="essay">
    <name><text>Explain</text></name>
    <questiontext format="html"><text>Explain subnetting.</text></questiontext>
  </question>
  <question type="multichoice">
    <name><text>Device</text></name>
    <questiontext format="html">
      <text><![CDATA[<p>Which device is shown?</p>
<p><img src="@@PLUGINFILE@@/rack%20front.png" alt="rack" width="300"></p>
<p>Look closely.<img src='@@PLUGINFILE@@/detail.gif'/></p>]]></text>
      <file name="rack front.png" path="/" encoding="base64">iVBORw0K
Ggo=</file>
      <file name="detail.gif" path="/" encoding="base64">R0lGODlh</file>
    </questiontext>
    <single>true</single>
    <answer fraction="100"><text>A switch</text></answer>
    <answer fraction="0"><text>A router</text></answer>
  </question>
</quiz>
)";

// The line of the first occurrence of marker in content, from 1.
int lineOf(const QByteArray &content, const QByteArray &marker)
{
    // Counts the newlines before the first match and adds one, so a marker on the first line gives
    // 1. Q_ASSERT catches a missing marker only in debug builds.
    const qsizetype at = content.indexOf(marker);
    Q_ASSERT(at >= 0);
    return int(content.left(at).count('\n')) + 1;
}

formats::Parsed parsedQuiz()
{
    // qFatal ends the whole run rather than failing one test, since every caller needs the parsed
    // quiz.
    const Result<formats::Parsed> parsed = formats::parseMoodleXml(kQuiz);
    if (!parsed)
        qFatal("the quiz does not parse: %s", qPrintable(parsed.error()));
    return *parsed;
}

// The text of a question whose text is html in the given format.
QString questionText(const QString &html, const QString &format)
{
    // The html goes inside CDATA, so the XML layer passes it through unchanged and only the format
    // attribute decides how it is read. An empty format is written as format="".
    const QByteArray quiz = "<quiz><question type=\"multichoice\"><questiontext format=\"" + format.toUtf8()
                            + "\"><text><![CDATA[" + html.toUtf8() + "]]></text></questiontext></question></quiz>";
    const Result<formats::Parsed> parsed = formats::parseMoodleXml(quiz);
    // Anything other than exactly one question returns a marked string, so the comparison in
    // turnsHtmlIntoPlainText fails and shows it instead of reading from an empty list.
    if (!parsed || parsed->questions.size() != 1)
        return QStringLiteral("<not parsed: %1>").arg(parsed.error());
    return parsed->questions.first().text;
}

// The fractions of the answers of each question, as written.
QList<QStringList> fractions(const QByteArray &content)
{
    // Each question element starts a new list, and each answer's fraction attribute is added to
    // the latest list as the literal text written, so "33.33333" is compared character for
    // character rather than as a number.
    QList<QStringList> questions;
    QXmlStreamReader xml(content);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"question")
            questions.append(QStringList());
        else if (xml.name() == u"answer")
            questions.last().append(xml.attributes().value(QLatin1String("fraction")).toString());
    }
    return questions;
}

} // namespace

class TestMoodleXml : public QObject
{
    Q_OBJECT

private slots:
    void readsMultipleChoiceQuestions()
    {
        const formats::Parsed parsed = parsedQuiz();
        // Of the eight question elements, the category, short-answer and essay ones yield no
        // question, which leaves four multiple-choice questions and one true/false question.
        QCOMPARE(parsed.questions.size(), 5);

        const Question &single = parsed.questions[0];
        // line is where the question element opens. The marker includes the name because several
        // multiple-choice questions share the same opening tag.
        QCOMPARE(single.line, lineOf(kQuiz, "<question type=\"multichoice\">\n    <name><text>Ports"));
        // Paragraphs become lines, tags are dropped, &amp; is decoded, and the trailing &nbsp;
        // goes with the line's ending space.
        QCOMPARE(single.text, QStringLiteral("Which port does HTTPS use?\nPick one & only one."));
        QCOMPARE(single.choices, QStringList({"80", "443", "8080"}));
        QCOMPARE(single.right, QList<bool>({false, true, false}));
        // The explanation is the general feedback, a blank line, then "choice: feedback" for each
        // answer whose feedback has text. The 443 answer's empty feedback adds nothing.
        QCOMPARE(single.explanation, QStringLiteral("HTTPS \u2013 port 443.\n\n80: That is HTTP."));
        QVERIFY(single.picture.isEmpty());

        // Escaped HTML rather than CDATA; no general feedback, so the answer's feedback stands alone.
        const Question &multiple = parsed.questions[1];
        QCOMPARE(multiple.text, QStringLiteral("Which ranges are private?\nChoose two."));
        QCOMPARE(multiple.choices, QStringList({"10.0.0.0/8", "8.8.8.0/24", "192.168.0.0/16"}));
        // A fraction of 50 marks an answer right, and -100 marks it wrong.
        QCOMPARE(multiple.right, QList<bool>({true, false, true}));
        // Two layers of decoding: the XML reader turns &amp;apos; into &apos;, and the html
        // reading turns that into an apostrophe.
        QCOMPARE(multiple.explanation, QStringLiteral("8.8.8.0/24: Public: a resolver's range"));

        // Plain text is taken as it stands: markup and entities are its own characters.
        const Question &plain = parsed.questions[2];
        QCOMPARE(plain.text, QStringLiteral("What does <b> mean in HTML?\nAnswer briefly."));
        // The XML reader turns "Bold &amp;amp; strong" into "Bold &amp; strong", and plain text
        // leaves it that way; likewise "&lt;" becomes "<" and stays.
        QCOMPARE(plain.choices, QStringList({"Bold &amp; strong", "a < b"}));
        QCOMPARE(plain.right, QList<bool>({true, false}));
        QCOMPARE(plain.explanation, QString());
    }

    void readsTrueFalseByTheAnswersTexts()
    {
        // The answers come false first: the right mark follows their texts, not their order.
        const Question tf = parsedQuiz().questions[3];
        QCOMPARE(tf.line, lineOf(kQuiz, "<question type=\"truefalse\">"));
        QCOMPARE(tf.text, QStringLiteral("A /24 network has 254 usable addresses.\nCount them."));
        // True is listed first even though the file gives the false answer first.
        QCOMPARE(tf.choices, QStringList({"True", "False"}));
        QCOMPARE(tf.right, QList<bool>({true, false}));
        // Answer feedback follows the file's order, False before True, after the general feedback.
        QCOMPARE(tf.explanation,
                 QStringLiteral("Network and broadcast are not usable.\n\nFalse: No.\nTrue: Yes: 256 - 2."));
    }

    void skipsOtherTypesAndNotesExtraPictures()
    {
        const formats::Parsed parsed = parsedQuiz();
        const int pictureLine = lineOf(kQuiz, "<question type=\"multichoice\">\n    <name><text>Device");
        QCOMPARE(parsed.skipped.size(), 2);
        QCOMPARE(parsed.skipped[0].line, lineOf(kQuiz, "<question type=\"shortanswer\">"));
        // Only part of the short-answer reason is checked; the essay reason below is compared
        // whole.
        QVERIFY2(parsed.skipped[0].why.contains(u"short-answer"), qPrintable(parsed.skipped[0].why));
        QCOMPARE(parsed.skipped[1].line, lineOf(kQuiz, "<question type=\"essay\">"));
        QCOMPARE(parsed.skipped[1].why,
                 QStringLiteral("an essay question: only multiple-choice and true/false questions can be added"));
        QCOMPARE(parsed.remarks.size(), 1);
        QCOMPARE(parsed.remarks[0].line, pictureLine);
        // An extra picture raises a remark on the question's own line but does not skip the
        // question.
        QCOMPARE(parsed.remarks[0].why, QStringLiteral("more than one picture: only the first is kept"));

        // The question with two pictures is still added, with the first as its exhibit.
        const Question &shown = parsed.questions[4];
        QCOMPARE(shown.line, pictureLine);
        QCOMPARE(shown.text, QStringLiteral("Which device is shown?\nLook closely."));
        // The src writes the space as %20, yet it matched the file whose name attribute is "rack
        // front.png", and that name is what is kept.
        QCOMPARE(shown.pictureName, QStringLiteral("rack front.png"));
        // The expected bytes are the content of the first file element, whose base64 spans two
        // lines in the quiz.
        QCOMPARE(shown.picture, QByteArray("\x89PNG\r\n\x1a\n"));
        QCOMPARE(shown.choices, QStringList({"A switch", "A router"}));
        QCOMPARE(shown.right, QList<bool>({true, false}));
    }

    void picturesComeOnlyFromEmbeddedFilesTheTextShows()
    {
        // The first question shows one plugin file that has no file element and one relative path,
        // and its two embedded files are never shown, one of them because it sits in another
        // folder.
        const QByteArray quiz = R"(<quiz>
<question type="multichoice">
  <questiontext format="html">
    <text><![CDATA[<p>Gone: <img src="@@PLUGINFILE@@/gone.png"> far: <img src="images/x.png"></p>]]></text>
    <file name="unused.png" path="/" encoding="base64">iVBORw0KGgo=</file>
    <file name="pic.png" path="/sub/" encoding="base64">iVBORw0KGgo=</file>
  </questiontext>
</question>
<question type="multichoice">
  <questiontext format="html">
    <text><![CDATA[<img src="@@PLUGINFILE@@/sub/pic.png">Twice<img src="@@PLUGINFILE@@/sub/pic.png">]]></text>
    <file name="pic.png" path="/sub/" encoding="base64">R0lGODlh</file>
  </questiontext>
</question>
</quiz>)";
        const Result<formats::Parsed> parsed = formats::parseMoodleXml(quiz);
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(parsed->questions.size(), 2);
        // Both img tags go, and the spaces around them fold and are trimmed, leaving "Gone: far:".
        QCOMPARE(parsed->questions[0].text, QStringLiteral("Gone: far:"));
        QVERIFY(parsed->questions[0].picture.isEmpty());
        QVERIFY(parsed->skipped.isEmpty()); // both questions are added, without the pictures
        QCOMPARE(parsed->remarks.size(), 2);
        QCOMPARE(parsed->remarks[0].line, 2);
        QVERIFY2(parsed->remarks[0].why.contains(u"@@PLUGINFILE@@/gone.png"), qPrintable(parsed->remarks[0].why));
        QVERIFY2(parsed->remarks[1].why.contains(u"images/x.png"), qPrintable(parsed->remarks[1].why));

        // A file in a folder, shown twice, is one picture.
        QCOMPARE(parsed->questions[1].text, QStringLiteral("Twice"));
        // The second question matches its file by folder and name, and two references to it still
        // give one picture and no remark.
        QCOMPARE(parsed->questions[1].picture, QByteArray("GIF89a"));
        QCOMPARE(parsed->questions[1].pictureName, QStringLiteral("pic.png"));
    }

    void turnsHtmlIntoPlainText_data()
    {
        // Each row gives a format attribute, the source text, and the plain text expected from
        // questionText.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        const QString html = QStringLiteral("html");
        QTest::newRow("named entities") << html << "&lt;a&gt; &amp; &quot;b&quot; &apos;c&apos;"
                                        << "<a> & \"b\" 'c'";
        QTest::newRow("numeric entities") << html << "&#937; &#x3A9; &#X3a9; &#128512;"
                                          << "\u03A9 \u03A9 \u03A9 \U0001F600";
        // Unknown names, malformed numbers, code point 0, a lone ampersand and a missing semicolon
        // all leave the entity as written.
        QTest::newRow("broken entities stay") << html << "&bogus; &#xZZ; & alone &#0; &amp"
                                              << "&bogus; &#xZZ; & alone &#0; &amp";
        QTest::newRow("no-break spaces are kept") << html << "a&nbsp;&nbsp;b"
                                                  << "a  b";
        QTest::newRow("blank space folds") << html << "  a \n\t b  "
                                           << "a b";
        QTest::newRow("blocks and br break lines")
            << html << "<p>one</p>\n<p>two<br>three</p><div>four</div><ul><li>five</li><li>six</li></ul>"
            << "one\ntwo\nthree\nfour\n\u2022 five\n\u2022 six";
        // ol items are numbered, a start attribute of 3 continues the count at 3, and a nested ul
        // is indented two spaces for each level of depth.
        QTest::newRow("numbered lists keep their numbers, nested ones their depth")
            << html
            << "<p>Which are true?</p><ol><li>one</li><li>two<ul><li>a</li></ul></li></ol><ol "
               "start=\"3\"><li><p>three</p></li>"
            << "Which are true?\n1. one\n2. two\n  \u2022 a\n3. three";
        // Inside pre and code, breaks and runs of spaces are not folded.
        QTest::newRow("pre and code keep breaks and indentation")
            << html << "<p>What prints?</p><pre>if (x)\n    print(1)\n</pre><code>a  =\n  b</code>"
            << "What prints?\nif (x)\n    print(1)\na  =\n  b";
        // In these rows, single characters map to superscript or subscript characters, while n-1
        // becomes ^(n-1) and the subscript i becomes _i.
        QTest::newRow("superscript and subscript")
            << html << "n<sup>2</sup> + H<sub>2</sub>O, 2<sup>n-1</sup>, x<sub>i</sub>, e <sup>-1</sup>"
            << "n\u00B2 + H\u2082O, 2^(n-1), x_i, e \u207B\u00B9";
        // style, script and comments are removed together with their contents, even contents that
        // hold markup, and the SCRIPT tag matches its lowercase closing tag.
        QTest::newRow("style, script and comments go with their contents")
            << html
            << "<style type=\"text/css\">p { color: red; }</style><p>Kept</p><SCRIPT>alert('<p>x')</script>"
               "<!-- <p>gone</p> -->!"
            << "Kept\n!";
        QTest::newRow("text around a block") << html << "Intro<p>para</p>tail"
                                             << "Intro\npara\ntail";
        // Runs of blank lines, including paragraphs holding only &nbsp;, shrink to a single empty
        // line.
        QTest::newRow("runs of blank lines collapse") << html << "a<br><br><br><br>b<p>&nbsp;</p><p>&nbsp;</p>c"
                                                      << "a\n\nb\n\nc";
        QTest::newRow("lines lose their ending space, keep their indent") << html << "a&nbsp;<br>&nbsp;&nbsp;b&nbsp;"
                                                                          << "a\n  b";
        QTest::newRow("surrounding blank lines go") << html << "<p><br></p><p>x</p><br><br>"
                                                    << "x";
        // A > inside a quoted attribute does not end the tag, and the <?php ?> instruction is
        // removed like a tag.
        QTest::newRow("comments, declarations and attributes with >")
            << html << "<!-- a <b>note</b> --><span title=\"a>b\">x</span><?php ?>y"
            << "xy";
        // A < followed by a space, or one with no > after it, stays as text.
        QTest::newRow("a lone < is text") << html << "a < b and c<d"
                                          << "a < b and c<d";
        QTest::newRow("a tag closed nowhere is text") << html << "x <b y"
                                                      << "x <b y";
        // When the quote never closes, the tag still ends at the first >, so only "y" remains.
        QTest::newRow("a quote closed nowhere") << html << "<span title='x>y"
                                                << "y";
        // Auto format keeps source newlines as line breaks and still reads tags and br.
        QTest::newRow("auto format breaks at source lines") << "moodle_auto_format"
                                                            << "one\ntwo <b>2</b><br>three"
                                                            << "one\ntwo 2\nthree";
        QTest::newRow("no format is auto format") << ""
                                                  << "one\ntwo"
                                                  << "one\ntwo";
        // Plain text keeps markup and entities and turns \r\n into \n, with only the surrounding
        // spaces trimmed; the blank lines stay.
        QTest::newRow("plain text keeps markup") << "plain_text"
                                                 << "  <b>x</b> &amp;\r\n\n\nnext  "
                                                 << "<b>x</b> &amp;\n\n\nnext";
        QTest::newRow("markdown is kept") << "markdown"
                                          << "**bold**\n- item"
                                          << "**bold**\n- item";

        // Hostile input ends in time and loses nothing of its text.
        const QString quotes = QStringLiteral("<a '").repeated(20000);
        QTest::newRow("unclosed quotes") << html << quotes << quotes;
        const QString ampersands = QStringLiteral("&#").repeated(20000);
        QTest::newRow("ampersands") << html << ampersands << ampersands;
        QTest::newRow("deep nesting") << html << QStringLiteral("<div>").repeated(20000) + "x"
                                      << "x";
    }
    void turnsHtmlIntoPlainText()
    {
        QFETCH(QString, format);
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(questionText(html, format), text);
    }

    void badDocumentsFailWithTheirLine_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // Errors read "line: reason". Rows whose reason comes from the XML reader check only the
        // line prefix, or the whole of a standard message.
        QTest::newRow("mismatched tag") << QByteArray("<quiz>\n<question type=\"truefalse\">\n</quiz>")
                                        << "3: Opening and ending tag mismatch.";
        QTest::newRow("cut short") << QByteArray("<quiz>\n<question type=\"multichoice\">\n<questiontext>")
                                   << "3: Premature end of document.";
        QTest::newRow("bad entity") << QByteArray("<quiz>\n\n<question>&nbsp;</question></quiz>") << "3:";
        QTest::newRow("second root") << QByteArray("<quiz/>\n<quiz/>") << "2: Extra content at end of document.";
        // The length of 10 is given explicitly because the bytes start with a NUL, which would
        // otherwise end the literal.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01<<>>&&", 10) << "1:";
        QTest::newRow("empty") << QByteArray() << "1:";
        // A well-formed document with the wrong root element gets the parser's own message, on the
        // line of that root.
        QTest::newRow("not a quiz") << QByteArray("<?xml version=\"1.0\"?>\n<questions><question/></questions>")
                                    << "2: not a Moodle XML quiz: the document is <questions>, not <quiz>";
        QTest::newRow("declaration only") << QByteArray("<?xml version=\"1.0\"?>\n") << "2:";
    }
    void badDocumentsFailWithTheirLine()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        const Result<formats::Parsed> parsed = formats::parseMoodleXml(content);
        QVERIFY(!parsed);
        QVERIFY2(parsed.error().startsWith(error), qPrintable(parsed.error()));
        // static, so the pattern is compiled once for all rows. Every error must be digits, a
        // colon, a space, then a reason that does not start with a blank.
        static const QRegularExpression lineAndWhy(QStringLiteral("^\\d+: \\S"));
        QVERIFY2(lineAndWhy.match(parsed.error()).hasMatch(), qPrintable(parsed.error()));
    }

    void writtenQuizReadsBackTheSameQuestions()
    {
        // The picture holds all 256 byte values, so the written encoding must carry any binary
        // content.
        QByteArray allBytes;
        for (int b = 0; b < 256; ++b)
            allBytes.append(char(b));
        QList<Question> questions(4);
        // The text holds "]]>", quotes, < and &&, a blank line, a tab, runs of spaces and an
        // indent; all of it must read back unchanged.
        questions[0].text =
            QStringLiteral("Is 3 < 5 && \"x\" > 'y' ]]>?\nSecond  line\n\nAfter a blank line\n  indented\tby two");
        questions[0].choices = QStringList({"<none>", "A & B", "tab\there", "two  spaces  inside"});
        questions[0].right = QList<bool>({false, true, true, false});
        questions[0].explanation = QStringLiteral("Because < and &amp; differ.\nSee RFC 1918.");
        questions[0].picture = allBytes;
        questions[0].pictureName = QStringLiteral("net diagram #1 (\u00E9t\u00E9).png");

        questions[1].text = QStringLiteral("Which is 10 k\u03A9?");
        questions[1].choices = QStringList({"\u00B5s", "\u201Cquoted\u201D", "a\u00A0b", "10 k\u03A9"});
        questions[1].right = QList<bool>({false, false, false, true});

        // "&nbsp;" and a plugin-file path in plain question text must read back as written and
        // raise no remark, which the empty remarks check below confirms.
        questions[2].text = QStringLiteral("Three right &nbsp; @@PLUGINFILE@@/x.png");
        questions[2].choices = QStringList({"a", "b", "c", "d"});
        questions[2].right = QList<bool>({true, true, false, true});
        // The explanation is plain text, so its <p> tags must survive as characters.
        questions[2].explanation = QStringLiteral("<p>not a tag</p>");

        questions[3].text = QStringLiteral("None right");
        questions[3].choices = QStringList({"x", "y"});
        questions[3].right = QList<bool>({false, false});

        const QByteArray written = formats::writeMoodleXml(questions);
        const Result<formats::Parsed> parsed = formats::parseMoodleXml(written);
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QVERIFY(parsed->skipped.isEmpty());
        QVERIFY(parsed->remarks.isEmpty());
        QCOMPARE(parsed->questions.size(), questions.size());
        // Compared field by field, so a failure names the question and the field that differ.
        for (qsizetype i = 0; i < questions.size(); ++i) {
            const Question &back = parsed->questions[i];
            QCOMPARE(back.text, questions[i].text);
            QCOMPARE(back.choices, questions[i].choices);
            QCOMPARE(back.right, questions[i].right);
            QCOMPARE(back.explanation, questions[i].explanation);
            QCOMPARE(back.picture, questions[i].picture);
            QCOMPARE(back.pictureName, questions[i].pictureName);
        }

        // The grades the question bank expects: right answers share 100, wrong ones of a multiple-answer
        // question share -100.
        QCOMPARE(fractions(written), QList<QStringList>({{"-50", "50", "50", "-50"},
                                                         {"0", "0", "0", "100"},
                                                         {"33.33333", "33.33333", "-100", "33.33333"},
                                                         {"0", "0"}}));
        // Both forms appear. Question 1, with its one right answer, is written as single-answer,
        // so its wrong answers get 0. Questions 0 and 2 are multiple-answer: question 0's two
        // right answers get 100/2 = 50 and its two wrong ones -100/2 = -50, and question 2's three
        // right answers get 100/3, written as 33.33333.
        QVERIFY(written.contains("<single>false</single>"));
        QVERIFY(written.contains("<single>true</single>"));
    }

    void picturesWithoutANameGetOne()
    {
        Question question;
        question.text = QStringLiteral("Which?");
        question.picture = QByteArray("\xFF\xD8\xFF\xE0jpeg");
        // The question has a picture but no pictureName, and it reads back named "picture1.jpg",
        // so the writer supplies a name.
        const Result<formats::Parsed> parsed = formats::parseMoodleXml(formats::writeMoodleXml({question}));
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(parsed->questions.size(), 1);
        QCOMPARE(parsed->questions[0].picture, question.picture);
        QCOMPARE(parsed->questions[0].pictureName, QStringLiteral("picture1.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestMoodleXml)
#include "tst_moodlexml.moc"
