/*
 * Prints, or saves as PDF, a picture of a window taken with grab(), drawn on one page scaled to
 * fit with its proportions kept. Printing goes to the system's default printer with no dialog;
 * saving asks for a file name through the prompts. Failures come back as a sentence: through the
 * error argument for printing, in a warning message for PDF.
 */
#include "gui/platform/Printer.h"

#include "gui/platform/Prompts.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {

// The image on one page, scaled to fit the printable area with its proportions kept.
void drawFitted(QPainter &painter, const QPixmap &image)
{
    // The image is placed at the top-left of the viewport; e.g. 1600×900 on a 4800×6400 page
    // becomes 4800×2700.
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
}

} // namespace

bool QtPrinter::printWindow(QWidget &window, QString &error)
{
    // With no default printer there is nothing to print on, so an error is returned at once.
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull()) {
        error = QStringLiteral("No printer is installed, or none is set as the default printer.");
        return false;
    }
    QPrinter printer(target, QPrinter::HighResolution);
    return printOn(printer, window, error);
}

bool QtPrinter::printOn(QPrinter &printer, QWidget &window, QString &error)
{
    // The picture is taken before painting begins, so it shows the window as it is now.
    const QPixmap image = window.grab();
    // When printing to a file the printer has no name, and the file name is used in the messages
    // instead.
    const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    printer.setDocName(window.windowTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("The printer %1 could not be started.").arg(name);
        return false;
    }
    drawFitted(painter, image);
    // Both a failed end and a printer left in the error state count as not printed.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        error = QStringLiteral("The printer %1 reported an error.").arg(name);
        return false;
    }
    return true;
}

void saveWindowAsPdf(QWidget &window, Prompts &prompts, const QString &notSaved)
{
    const std::optional<QString> file =
        prompts.saveFileName(&window, QStringLiteral("Save as PDF"), window.windowTitle() + QStringLiteral(".pdf"),
                             QStringLiteral("PDF files (*.pdf)"));
    // Cancel in the file dialog returns silently, with no message.
    if (!file)
        return;
    // A PDF writer, not a QPrinter: a QPrinter asks the print system for its
    // printers first, and a print server that does not answer holds it there.
    const QPixmap image = window.grab();
    QPdfWriter pdf(*file);
    pdf.setTitle(window.windowTitle());
    QPainter painter;
    bool written = painter.begin(&pdf);
    if (written) {
        drawFitted(painter, image);
        written = painter.end();
    }
    // The failing file is named with the platform's separators after the caller's own sentence.
    if (!written)
        prompts.message(&window,
                        notSaved
                            + QStringLiteral(" The file %1 could not be written.").arg(QDir::toNativeSeparators(*file)),
                        Prompts::Icon::Warning);
}
