// HTML's character references read alike by every reader of HTML: the one
// entity table, numeric references, what stays as written, and the same text
// from a GIFT [html] question and a Moodle XML one.
#include "formats/Gift.h"
#include "formats/HtmlText.h"
#include "formats/MoodleXml.h"

#include <QTest>

// Each row is decoded four ways, and all four must give the same text: the entity decoder, the
// HTML-to-text reader, a GIFT question marked [html], and a Moodle XML question with HTML text.
class TestHtmlText : public QObject
{
    Q_OBJECT

private slots:
    void everyReaderDecodesTheSameReferences_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("a Latin-1 letter") << "caf&eacute;" << QString::fromUtf8("caf\u00E9");
        QTest::newRow("a Greek letter") << "10 k&Omega;" << QString::fromUtf8("10 k\u03A9");
        QTest::newRow("a sign neither had") << "&radic;2 &asymp; 1.41" << QString::fromUtf8("\u221A2 \u2248 1.41");
        QTest::newRow("two characters") << "&NotEqualTilde;" << QString::fromUtf8("\u2242\u0338");
        QTest::newRow("the longest name") << "&CounterClockwiseContourIntegral;" << QString::fromUtf8("\u2233");
        QTest::newRow("outside the basic plane") << "&Afr;" << QString::fromUtf8("\U0001D504");
        QTest::newRow("numeric") << "&#937; &#x3A9; &#X3a9; &#128512;"
                                 << QString::fromUtf8("\u03A9 \u03A9 \u03A9 \U0001F600");
        QTest::newRow("no-break spaces are plain ones") << "a&nbsp;b&#160;c&#xA0;d"
                                                        << "a b c d";
        // Text that only resembles a reference is left as written: unknown names, wrong case, a
        // missing semicolon, numeric references to zero, to a surrogate or beyond the Unicode
        // range, and a bare ampersand.
        QTest::newRow("what is no reference stays")
            << "&bogus; &EACUTE; &eacute &#0; &#xD800; &#x110000; AT&T; & alone"
            << "&bogus; &EACUTE; &eacute &#0; &#xD800; &#x110000; AT&T; & alone";
        // Decoding happens once: a decoded "<" is plain text and is not read again as markup.
        QTest::newRow("a decoded < is text") << "&lt;b&gt;x&lt;/b&gt;"
                                             << "<b>x</b>";
    }
    void everyReaderDecodesTheSameReferences()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(formats::decodeEntities(html), text);
        QCOMPARE(formats::htmlToText(html).text, text);

        // A one-question GIFT source with one right and one wrong answer. The question text must
        // come back equal to the row's expected text.
        const Result<formats::Parsed> gift = formats::parseGift(("[html]" + html + " {=a ~b}").toUtf8(), QString());
        QVERIFY2(gift && gift->questions.size() == 1, qPrintable(gift.error()));
        QCOMPARE(gift->questions[0].text, text);

        // CDATA passes the references through the XML parser untouched, so the Moodle reader sees
        // them as written. XML itself defines only five named entities.
        const QByteArray quiz = "<quiz><question type=\"multichoice\"><questiontext format=\"html\"><text><![CDATA["
                                + html.toUtf8()
                                + "]]></text></questiontext><answer fraction=\"100\"><text>a</text></answer>"
                                  "</question></quiz>";
        const Result<formats::Parsed> moodle = formats::parseMoodleXml(quiz);
        QVERIFY2(moodle && moodle->questions.size() == 1, qPrintable(moodle.error()));
        QCOMPARE(moodle->questions[0].text, text);
    }
};

QTEST_MAIN(TestHtmlText)
#include "tst_htmltext.moc"
