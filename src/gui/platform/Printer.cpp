#include "gui/platform/Printer.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

bool QtPrinter::printWindow(QWidget &window, QString &error)
{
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
    const QPixmap image = window.grab();
    const QString name = printer.printerName().isEmpty() ? printer.outputFileName() : printer.printerName();
    printer.setDocName(window.windowTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        error = QStringLiteral("The printer %1 could not be started.").arg(name);
        return false;
    }
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        error = QStringLiteral("The printer %1 reported an error.").arg(name);
        return false;
    }
    return true;
}
