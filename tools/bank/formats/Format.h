#pragma once

#include "formats/Question.h"

// One exchange format of questions, as the bank tool's commands use it. Every
// format is one of these and one line of FormatList's table: the add command
// tells a file's format by asking each, the export command takes the short
// names of those that write.
namespace formats {

class Format
{
public:
    // How surely a file's content is in the format. A file that shows the
    // signs of several formats is taken as the surest; Weak signs (a brace
    // with = or ~, say) are found in other formats' texts too.
    enum class Sign { None, Weak, Fair, Strong, Certain };

    virtual ~Format() = default;

    // The name people read: "Moodle XML".
    virtual QString name() const = 0;
    // The name the command line takes: "moodle".
    virtual QString shortName() const = 0;
    // The extensions of its files, in lower case without the dot; they decide
    // only when no format finds a sign in the content.
    virtual QStringList extensions() const = 0;
    virtual Sign sign(const QByteArray &content) const = 0;

    // Reads a whole file; folder is the file's own, where pictures it names are read from.
    virtual Result<Parsed> read(const QByteArray &content, const QString &folder) const = 0;

    virtual bool canWrite() const { return false; }
    // Writes questions as a file of the format; pictures that the file names
    // rather than holds go into folder.
    virtual Result<QByteArray> write(const QList<Question> &, const QString &) const
    {
        return Failure{QStringLiteral("%1 files cannot be written").arg(name())};
    }
};

} // namespace formats
