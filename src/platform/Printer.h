#pragma once

#include <QString>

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

// Prints through Qt Print Support on the default printer, the image scaled to
// fit the printable area of the page.
class QtPrinter final : public Printer
{
public:
    bool printWindow(QWidget &window, QString &error) override;
};
