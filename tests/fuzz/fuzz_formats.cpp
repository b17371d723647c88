// Any bytes as a question file: taking it as UTF-8 text, telling its format,
// reading it with each of the four readers, and reading it as HTML give
// questions or a message; none crashes or hangs. A picture and a sound file lie beside it, and one
// outside its folder, so that the pictures a file names are looked up too.
#include "FuzzFolder.h"

#include "formats/Encoding.h"
#include "formats/FormatList.h"
#include "formats/HtmlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzFolder folder;
    // The readers only read: the files are written once.
    static const bool written = [] {
        static const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        static const uint8_t mp3[] = {'I', 'D', '3', 3, 0};
        folder.write(QStringLiteral("in/a.png"), png, sizeof png);
        folder.write(QStringLiteral("in/b c.png"), png, sizeof png);
        folder.write(QStringLiteral("in/sound.mp3"), mp3, sizeof mp3);
        folder.write(QStringLiteral("outside.png"), png, sizeof png);
        return true;
    }();
    (void)written;
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString in = folder.path(QStringLiteral("in"));
    (void)formats::utf8Content(content);
    (void)formats::utf8Content(content, QStringLiteral("windows-1252"));
    (void)formats::formatOf(content, QStringLiteral("questions.txt"));
    for (const formats::Format *format : formats::formatList())
        (void)format->read(content, in);
    const QString text = QString::fromUtf8(content);
    (void)formats::htmlToText(text, formats::SourceLines::Fold);
    (void)formats::htmlToText(text, formats::SourceLines::Break);
    return 0;
}
