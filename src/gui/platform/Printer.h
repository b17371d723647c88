#pragma once

#include <QString>

class Prompts;
class QPrinter;
class QWidget;

// Prints an image of a window, as it is displayed now, buttons and all, on the
// system's default printer, with no printer dialog. Windows print through this
// seam so tests can see what would have been printed.
class Printer
{
public:
    virtual ~Printer() = default;

    // False when nothing was printed; error then says why, in a sentence.
    virtual bool printWindow(QWidget &window, QString &error) = 0;
};

// Prints through Qt Print Support on the default printer.
class QtPrinter final : public Printer
{
public:
    bool printWindow(QWidget &window, QString &error) override;

    // Prints the window's image on one page of the given printer, scaled to
    // fit the printable area with its proportions kept.
    static bool printOn(QPrinter &printer, QWidget &window, QString &error);
};

// Save as PDF: asks through the prompts for a file and writes there the page
// the printer would print. A file not written is told in a message that
// begins with `notSaved` ("The score sheet was not saved.").
void saveWindowAsPdf(QWidget &window, Prompts &prompts, const QString &notSaved);
