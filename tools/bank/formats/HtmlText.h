#pragma once

#include <QString>
#include <QStringList>

// HTML in the exchange formats (Moodle XML's texts, GIFT's [html] ones) read
// as the plain text a bank holds, and plain text written as HTML.
namespace formats {

// The plain text of HTML, the sources of its pictures (<img src>) and of
// the other files it shows or links (<audio>, <video>, <source>, <embed>,
// <object>, <a href>), in order.
struct HtmlText {
    QString text;
    QStringList pictures;
    QStringList media;
    QStringList links;
};

// Whether a line break of the source breaks the text's line, as in Moodle's
// auto format, or folds into blank space as HTML has it.
enum class SourceLines { Fold, Break };

// HTML as plain text: tags go, line breaks come from <br> and the ends of
// blocks, blank space folds as a browser folds it, character references are
// decoded, blank space ending a line goes, runs of blank lines become one and
// the text is trimmed. List items keep their numbers ("1. ") or bullets
// ("• ") on lines of their own, <pre> and <code> keep their blank space,
// <sup> and <sub> become superscript or subscript digits, else "^x" and
// "_x", and <style>, <script> and comments go with their contents.
HtmlText htmlToText(const QString &html, SourceLines sourceLines = SourceLines::Fold);

// The character references of text decoded ("&eacute;", "&#233;", "&#xE9;"):
// every named one of HTML that ends with ';' and every numeric one of a
// character. Anything else stays as written; a no-break space becomes a
// plain one, as the bank's texts are plain.
QString decodeEntities(QStringView text);

// Plain text as HTML that htmlToText reads back as the same text: markup
// characters escaped, line breaks as <br>, blank space HTML would fold as
// entities.
QString textToHtml(const QString &text);

} // namespace formats
