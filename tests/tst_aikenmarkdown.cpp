// Reading Aiken files and Markdown checklists into questions.
#include "formats/Aiken.h"
#include "formats/Markdown.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A question in a few lines, easy to compare: "LINE: text", then each choice
// as "+ choice" when right or "- choice" when wrong; questions apart by a blank line.
QString summary(const formats::Parsed &parsed)
{
    QStringList questions;
    for (const formats::Question &question : parsed.questions) {
        // question.line is the source line the question starts on, counted from 1, blank lines
        // included.
        QString text = QStringLiteral("%1: %2").arg(question.line).arg(question.text);
        for (qsizetype i = 0; i < question.choices.size(); ++i)
            text +=
                (question.right.value(i) ? QStringLiteral("\n+ ") : QStringLiteral("\n- ")) + question.choices.at(i);
        // A mismatch is flagged rather than hidden, since a shorter right list would otherwise
        // look like wrong choices.
        if (question.right.size() != question.choices.size())
            text += QStringLiteral("\n(rights and choices differ in number)");
        questions.append(text);
    }
    // No questions give an empty string, which the empty-file and no-checklist rows expect.
    return questions.join(QStringLiteral("\n\n"));
}

// Creates the parent folders first; true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Runs without widgets; each test feeds byte arrays to formats::parseAiken or
// formats::parseMarkdown and compares summaries or error lines.
class TestAikenMarkdown : public QObject
{
    Q_OBJECT

private slots:
    void aikenQuestions_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("expected");
        // ANSWER names the choice by its letter; the text after the parenthesis is kept as is,
        // parentheses and all.
        QTest::newRow("A) choices") << QByteArray("What is 2+2?\nA) 3\nB) 4\nC) f(x) = 5\nANSWER: B\n")
                                    << "1: What is 2+2?\n- 3\n+ 4\n- f(x) = 5";
        // Leading indent, a dot instead of a parenthesis, extra spaces around the colon and a
        // lower-case letter are all accepted, and choice text is trimmed.
        QTest::newRow("A. choices, lower-case answer with spaces")
            << QByteArray("Pick one\n  A. first\nB.  second \n  ANSWER :  a  ") << "1: Pick one\n+ first\n- second";
        // Every line up to the first choice belongs to the question, inner indentation and blank
        // lines kept.
        QTest::newRow("question over several lines")
            << QByteArray("Read this:\n    indented line\n\nAnd answer.\nA) x\nB) y\nANSWER: B\n")
            << "1: Read this:\n    indented line\n\nAnd answer.\n- x\n+ y";
        QTest::newRow("blank lines apart, then none")
            << QByteArray("\n\nFirst?\nA) a\nB) b\nANSWER: A\n\n\nSecond?\nA) c\nB) d\nANSWER: B\nThird?\n"
                          "A) e\nB) f\nC) g\nANSWER: C\n\n")
            << "3: First?\n+ a\n- b\n\n9: Second?\n- c\n+ d\n\n13: Third?\n- e\n- f\n+ g";
        QTest::newRow("Windows line ends and a byte order mark")
            << QByteArray("\xEF\xBB\xBFHow?\r\nA) one\r\nB) two\r\nANSWER: B\r\n\r\nWhy?\r\nA) so\r\nANSWER: A\r\n")
            << "1: How?\n- one\n+ two\n\n6: Why?\n+ so";
        // Choices keep file order; the answer matches the choice's own letter, not its position.
        QTest::newRow("letters out of order") << QByteArray("Q\nC) c\nA) a\nANSWER: A") << "1: Q\n- c\n+ a";
        QTest::newRow("UTF-8 text") << QByteArray("Größe?\nA) groß\nANSWER: A")
                                    << QString::fromUtf8("1: Größe?\n+ groß");
        // An empty file is no error: it parses to no questions at all.
        QTest::newRow("empty file") << QByteArray() << QString();
    }
    void aikenQuestions()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, expected);
        const Result<formats::Parsed> parsed = formats::parseAiken(source);
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(summary(*parsed), expected);
        // skipped stays empty for every valid file here.
        QVERIFY(parsed->skipped.isEmpty());
    }

    void aikenFaults_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("says");
        // The fault is reported at the unanswered question's first line, 5, not at the end of the
        // file.
        QTest::newRow("no ANSWER at the end") << QByteArray("Ok?\nA) a\nANSWER: A\n\nQ?\nA) x\nB) y\n") << "5"
                                              << "no ANSWER";
        QTest::newRow("no ANSWER before the next question")
            << QByteArray("First?\nA) x\nB) y\n\nSecond?\nA) z\nANSWER: A\n") << "1"
            << "no ANSWER";
        QTest::newRow("question text only") << QByteArray("Just a sentence.\n") << "1"
                                            << "no ANSWER";
        QTest::newRow("ANSWER names no choice") << QByteArray("Q?\nA) x\nB) y\nANSWER: C\n") << "4"
                                                << "\"C\"";
        QTest::newRow("ANSWER names two letters") << QByteArray("Q?\nA) x\nB) y\nANSWER: A, B\n") << "4"
                                                  << "\"A, B\"";
        // A blank ANSWER is reported at the ANSWER line itself.
        QTest::newRow("ANSWER names nothing") << QByteArray("Q?\nA) x\nANSWER:\n") << "3"
                                              << "ANSWER";
        QTest::newRow("ANSWER with no choices") << QByteArray("Q?\nANSWER: A\n") << "2"
                                                << "ANSWER";
        QTest::newRow("ANSWER with no question") << QByteArray("\nANSWER: A\n") << "2"
                                                 << "without a question";
        QTest::newRow("choices first") << QByteArray("A) x\nB) y\nANSWER: A\n") << "1"
                                       << "without a question";
        QTest::newRow("choices after an answered question")
            << QByteArray("Q?\nA) x\nANSWER: A\nB) y\nANSWER: B\n") << "4"
            << "without a question";
        // A repeated letter is reported at its second appearance.
        QTest::newRow("the same letter twice") << QByteArray("Q?\nA) x\nA) y\nANSWER: A\n") << "3"
                                               << "two choices A";
    }
    void aikenFaults()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, line);
        QFETCH(QString, says);
        const Result<formats::Parsed> parsed = formats::parseAiken(source);
        QVERIFY(!parsed);
        // Each error begins with its line number and a colon; the number is compared as text.
        QCOMPARE(parsed.error().section(QLatin1Char(':'), 0, 0), line);
        QVERIFY2(parsed.error().contains(says), qPrintable(parsed.error()));
    }

    // Every fault of a file is told in one run, each with its line.
    void everyFaultIsToldInOneRun_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("lines"); // of the faults told, in order
        // A repeated letter on 3, an answer naming no choice on 8 and an unanswered question on
        // 10; the sound fourth question does not stop the run.
        QTest::newRow("Aiken, three faults")
            << "aiken"
            << QByteArray("A?\nA) x\nA) y\nANSWER: A\n\nB?\nA) x\nANSWER: C\n\nC?\nA) x\n\nD?\nA) x\nANSWER: A\n")
            << QStringList{"3", "8", "10"};
        QTest::newRow("Aiken, stray choices and answer")
            << "aiken" << QByteArray("A) x\nB) y\nANSWER: A\nANSWER: B\n") << QStringList{"1", "4"};
        QTest::newRow("Markdown, two checklists with no question and a missing picture")
            << "markdown" << QByteArray("- [x] a\n- [ ] b\n\nQ ![](gone.png)\n- [x] c\n\n---\n\n- [x] d\n")
            << QStringList{"1", "4", "9"};
    }
    void everyFaultIsToldInOneRun()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, source);
        QFETCH(QStringList, lines);
        QTemporaryDir folder;
        // The Markdown parser looks for pictures in the folder given, here a fresh empty one.
        const Result<formats::Parsed> parsed =
            format == u"aiken" ? formats::parseAiken(source) : formats::parseMarkdown(source, folder.path());
        QVERIFY(!parsed);
        QStringList told;
        // Faults are joined by newlines, each starting with its line.
        for (const QString &fault : parsed.error().split(u'\n'))
            told.append(fault.section(u':', 0, 0));
        QCOMPARE(told, lines);
    }

    void markdownQuestions_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraph and checklist")
            << QByteArray("Which is even?\n- [ ] 3\n- [x] 4\n") << "1: Which is even?\n- 3\n+ 4";
        // Inline markup stays in the text as written.
        QTest::newRow("question over several lines")
            << QByteArray("Which of these\nare **prime**?\n\n- [x] 2\n- [ ] `4`\n")
            << "1: Which of these\nare **prime**?\n+ 2\n- `4`";
        // Heading marks, closing ones too, are stripped; star, plus and dash all start items, and
        // x or X marks a right choice.
        QTest::newRow("headings, several right, * and X")
            << QByteArray("#### Q1. Pick two\n\n* [X] a\n* [ ] b\n* [x] c\n\n## Q2. Next ##\n+ [x] d\n")
            << "1: Q1. Pick two\n+ a\n- b\n+ c\n\n7: Q2. Next\n+ d";
        QTest::newRow("text right under a heading")
            << QByteArray("### Q1. Look:\nthe rest of it\n- [x] a\n") << "1: Q1. Look:\nthe rest of it\n+ a";
        QTest::newRow("titles and notes are no questions")
            << QByteArray("# Networking quiz\n\nAnswer them all.\n\nWhat is a hub?\n- [x] a box\n- [ ] a router\n\n"
                          "[Reference](https://example.org)\n\n**Note:** hubs are old.\n\nWhat is a switch?\n"
                          "- [ ] a hub\n- [x] a bridge\n\nThe end.\n")
            << "5: What is a hub?\n+ a box\n- a router\n\n13: What is a switch?\n- a hub\n+ a bridge";
        // Inside a fence, heading and checklist lines are plain question text; the blank line
        // before the fence stays in it.
        QTest::newRow("fenced code in the question")
            << QByteArray(
                   "#### Q3. What does it print?\n\n```js\nlet a = 1;\n\n# not a heading\n- [ ] not a choice\n```\n\n"
                   "- [x] 1\n- [ ] 2\n")
            << "1: Q3. What does it print?\n\n```js\nlet a = 1;\n\n# not a heading\n- [ ] not a choice\n```\n+ 1\n- 2";
        QTest::newRow("fenced code right under the text")
            << QByteArray("Which loop ends?\n~~~\nwhile (x) {}\n~~~\n- [x] none\n")
            << "1: Which loop ends?\n~~~\nwhile (x) {}\n~~~\n+ none";
        // Picture syntax inside backticks is not read, so no missing-file fault arises.
        QTest::newRow("a picture in a code span is text")
            << QByteArray("What does `![x](nowhere.png)` show?\n- [x] a picture\n")
            << "1: What does `![x](nowhere.png)` show?\n+ a picture";
        // A list item without a box ends the choices and the rest of that list is ignored; blank
        // lines between checklist items do not split them.
        QTest::newRow("a plain list item ends the choices")
            << QByteArray("First?\n- [x] a\n- [ ] b\n- more reading\n- [link](x)\n\nSecond?\n\n- [ ] c\n\n- [x] d\n")
            << "1: First?\n+ a\n- b\n\n7: Second?\n- c\n+ d";
        // An indented line continues the choice with its indent removed; an indented fence after a
        // blank line also joins the last choice.
        QTest::newRow("a choice over several lines")
            << QByteArray("Which?\n- [x] the first\n  and more\n- [ ] the second\n\n  ```\n  code\n  ```\n")
            << "1: Which?\n+ the first\nand more\n- the second\n\n```\ncode\n```";
        // A question with no right choice is still accepted.
        QTest::newRow("no right answer") << QByteArray("Which?\n- [ ] a\n- [ ] b") << "1: Which?\n- a\n- b";
        QTest::newRow("Windows line ends and a byte order mark")
            << QByteArray("\xEF\xBB\xBF## One\r\n\r\n- [x] a\r\n- [ ] b\r\n\r\n## Two\r\n- [ ] c\r\n- [x] d\r\n")
            << "1: One\n+ a\n- b\n\n6: Two\n- c\n+ d";
        // No checklist gives no questions and no error.
        QTest::newRow("no checklist at all") << QByteArray("# Notes\n\n- one\n- two\n\nText.\n") << QString();
    }
    void markdownQuestions()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, expected);
        // No row names a picture, so every picture must stay empty.
        const Result<formats::Parsed> parsed = formats::parseMarkdown(source, QDir::currentPath());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(summary(*parsed), expected);
        QVERIFY(parsed->skipped.isEmpty());
        for (const formats::Question &question : parsed->questions)
            QVERIFY(question.picture.isEmpty());
    }

    void markdownFaults_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("a checklist first") << QByteArray("\n- [x] a\n") << "2"
                                           << "no question";
        QTest::newRow("a checklist after a plain list") << QByteArray("Q?\n- [x] a\n\n- see also\n- [ ] b\n") << "5"
                                                        << "no question";
        // Reported at the line holding the picture, 4, not at the question's first line, and the
        // message names the file.
        QTest::newRow("a missing picture") << QByteArray("Q1\n\nLook at\nthis ![](gone.png)\n- [x] a\n") << "4"
                                           << "gone.png";
    }
    void markdownFaults()
    {
        QFETCH(QByteArray, source);
        QFETCH(QString, line);
        QFETCH(QString, says);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const Result<formats::Parsed> parsed = formats::parseMarkdown(source, folder.path());
        QVERIFY(!parsed);
        QCOMPARE(parsed.error().section(QLatin1Char(':'), 0, 0), line);
        QVERIFY2(parsed.error().contains(says), qPrintable(parsed.error()));
    }

    void markdownPictureIsReadBesideTheFile()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Only the bytes are compared, so any content will do.
        const QByteArray png("\x89PNG\r\n\x1a\nnot really", 18);
        QVERIFY(writeFile(folder.filePath(QStringLiteral("images/switch.png")), png));
        // A name with a space, used below in both the angle-bracket and the %20 form.
        QVERIFY(writeFile(folder.filePath(QStringLiteral("my rack.jpg")), QByteArray("jpeg")));

        const QByteArray source("#### Q1. Which port is up?\n\n![the switch](images/switch.png)\n\n- [x] 1\n- [ ] 2\n\n"
                                "Is ![rack](<my rack.jpg> \"title\") full?\n- [ ] yes\n\n"
                                "Both ![a](images/switch.png) ![b](images/switch.png)\n- [x] no\n\n"
                                "Encoded ![](my%20rack.jpg)\n- [x] yes\n");
        const Result<formats::Parsed> parsed = formats::parseMarkdown(source, folder.path());
        QVERIFY2(parsed, qPrintable(parsed.error()));
        QCOMPARE(parsed->questions.size(), 4);

        const formats::Question &port = parsed->questions.at(0);
        QCOMPARE(port.text, QStringLiteral("Q1. Which port is up?"));
        // The picture is read relative to the folder given, and the image line leaves the question
        // text.
        QCOMPARE(port.picture, png);
        QCOMPARE(port.pictureName, QStringLiteral("switch.png"));

        const formats::Question &rack = parsed->questions.at(1);
        QCOMPARE(rack.text, QStringLiteral("Is full?"));
        QCOMPARE(rack.line, 8);
        QCOMPARE(rack.picture, QByteArray("jpeg"));
        QCOMPARE(rack.pictureName, QStringLiteral("my rack.jpg"));

        // One picture shown twice is one exhibit.
        QCOMPARE(parsed->questions.at(2).text, QStringLiteral("Both"));
        QCOMPARE(parsed->questions.at(2).picture, png);
        // %20 in the target is read as a space, finding the same file as the angle-bracket form.
        QCOMPARE(parsed->questions.at(3).text, QStringLiteral("Encoded"));
        QCOMPARE(parsed->questions.at(3).picture, QByteArray("jpeg"));
        QVERIFY(parsed->skipped.isEmpty());
        // These pictures give no remarks either.
        QVERIFY(parsed->remarks.isEmpty());
    }

    // A file cut anywhere (an open code span or block, a half image, half a
    // character) still parses or fails; it never hangs or crashes.
    void cutFilesAreHandled()
    {
        const QByteArray aiken("\xEF\xBB\xBFQ?\r\nA) x\r\nB. y\r\nANSWER: b\r\nNext\nA) \xC3\xA9\nANSWER: A\n");
        const QByteArray markdown(
            "# T\n#### Q `a ``b` ![p](<x y.png> \"t\")\n```js\n- [ ] c\n```\n\n* [X] a\n  ~~~\n  d\n"
            "  ~~~\n- [ ] \xC3\xA9\n- e\n\nQ2\n- [x] f\n");
        // Every prefix from empty to whole, so each cut point is tried once; ok() only reads the
        // result.
        for (qsizetype n = 0; n <= aiken.size(); ++n)
            (void)formats::parseAiken(aiken.left(n)).ok();
        for (qsizetype n = 0; n <= markdown.size(); ++n)
            (void)formats::parseMarkdown(markdown.left(n), QDir::currentPath()).ok();
    }
};

// No QApplication is needed, as parsing touches no widgets.
QTEST_GUILESS_MAIN(TestAikenMarkdown)
#include "tst_aikenmarkdown.moc"
