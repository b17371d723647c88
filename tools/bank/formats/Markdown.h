#pragma once

#include "formats/Format.h"

// Markdown checklists: a question paragraph (or heading) followed by a list
// of "- [ ]" and "- [x]" choices; "![](file)" in the question is its exhibit.
namespace formats {

Result<Parsed> parseMarkdown(const QByteArray &content, const QString &folder);

const Format &markdownFormat();

} // namespace formats
