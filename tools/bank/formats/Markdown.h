#pragma once

#include "formats/Format.h"

// Markdown checklists: a question paragraph (or heading) followed by a list
// of "- [ ]" and "- [x]" choices; "![](file)" in the question is its exhibit.
namespace formats {

Result<Parsed> parseMarkdown(const QByteArray &content, const QString &folder);

// A picture "![alt](target)" or "![alt](<target> "title")" in Markdown text, outside its code spans.
struct MarkdownImage {
    qsizetype start = 0;
    qsizetype length = 0;
    QString target; // without its angle brackets
};
QList<MarkdownImage> markdownImages(const QString &text);

// A line of Markdown without its pictures: one between spaces takes a space
// with it, and the blank space ending the line goes.
QString withoutImages(QString line, const QList<MarkdownImage> &images);

const Format &markdownFormat();

} // namespace formats
