#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A question as the exchange formats (Moodle XML, GIFT, Aiken, Markdown
// checklists) carry it, before the bank's limits are applied: any number of
// choices, any number of them right. The bank tool's add command turns these
// into bank rows; its export command writes them back.
namespace formats {

struct Question {
    QString text;        // plain text, line breaks kept, entities decoded
    QStringList choices; // plain text, in the file's order
    QList<bool> right;   // one per choice
    QString explanation; // the general feedback, then any feedback of single answers
    QByteArray picture;  // the exhibit's bytes; empty when the question has none
    QString pictureName; // the exhibit's file name in the source (gives its extension)
    QString objective;   // the last part of its category; empty when it has none
    int line = 0;        // where the question starts in its file, from 1
};

// A question of the file that the bank cannot hold (another question type,
// say), with where it starts and why it is left out.
struct Skipped {
    int line = 0;
    QString why;
};

struct Parsed {
    QList<Question> questions;
    QList<Skipped> skipped;
    QList<Skipped> remarks; // about questions that are added all the same (a second picture left out, say)
};

// Every parser reads the whole content of one file. A fault of the file's
// syntax fails the whole file ("LINE: what is wrong"), so that nothing of a
// broken file is added. folder is where pictures named by the file are looked
// up (Markdown images, GIFT's [markdown] images); a missing picture is a fault.

} // namespace formats
