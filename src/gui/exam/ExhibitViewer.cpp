#include "gui/exam/ExhibitViewer.h"

#include "core/db/ExhibitPath.h"
#include "gui/kit/AppStyle.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// The whole picture, or the reason it cannot be shown. A picture too large to
// hold whole is read, where its format allows, only as far as the desktop can
// show it from the top-left corner.
struct ReadPicture {
    QImage image;
    QString error;
};

QSize largestVisibleSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualSize() : QSize(4096, 4096);
}

ReadPicture readPicture(const QString &name)
{
    const QString quoted = QStringLiteral("\"%1\"").arg(name);
    const Result<std::unique_ptr<QFile>> file = bank::openExhibit(QDir::currentPath(), name);
    if (!file)
        return {{}, file.error()};
    if ((*file)->size() == 0)
        return {{}, QStringLiteral("The exhibit picture %1 is empty.").arg(quoted)};

    QImageReader reader(file->get());
    const QSize size = reader.size(); // from the header, before any pixel is decoded
    if (size.isValid()) {
        const qint64 bytes = qint64(size.width()) * size.height() * 4;
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (limit > 0 && bytes > limit) {
            const QRect visible(QPoint(0, 0), size.boundedTo(largestVisibleSize()));
            if (visible.size() == size || !reader.supportsOption(QImageIOHandler::ClipRect))
                return {{},
                        QStringLiteral("The exhibit picture %1 is too large to show: %2 x %3 pixels.")
                            .arg(quoted)
                            .arg(size.width())
                            .arg(size.height())};
            reader.setClipRect(visible);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {{},
                QStringLiteral("The exhibit picture %1 could not be read as a picture: %2.")
                    .arg(quoted, reader.errorString())};
    return {image, {}};
}

// The area the picture scrolls in. Besides the arrows and Page Up and Down
// of every scroll area, Home goes to the top-left corner and End to the
// bottom.
class PictureArea final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Home || event->key() == Qt::Key_End) {
            const bool home = event->key() == Qt::Key_Home;
            verticalScrollBar()->triggerAction(home ? QAbstractSlider::SliderToMinimum
                                                    : QAbstractSlider::SliderToMaximum);
            if (home)
                horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
            return;
        }
        QScrollArea::keyPressEvent(event);
    }
};

constexpr double kZoomStep = 1.25;
constexpr double kSmallestZoom = 0.05;
constexpr double kLargestZoom = 8.0;
constexpr qint64 kLargestShownPixels = 64LL * 1024 * 1024; // a zoomed picture is drawn whole

} // namespace

ExhibitViewer::ExhibitViewer(QString file, Platform &platform)
    : m_file(std::move(file))
    , m_platform(platform)
{
    setObjectName(QStringLiteral("Form2C"));
    setWindowTitle(QStringLiteral("Exhibit"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kLightGrey);
    appstyle::maximize(this);
    buildControls();
}

void ExhibitViewer::buildControls()
{
    // The picture takes no focus and no clicks. It stays enabled, as a
    // disabled label would draw the picture greyed. The area around it
    // scrolls, by keys too, where the picture is larger than the window.
    m_area = new PictureArea(this);
    m_area->setObjectName(QStringLiteral("pictureArea"));
    m_area->setAccessibleName(QStringLiteral("Exhibit picture"));
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setWidgetResizable(true);
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_area->setFocusPolicy(Qt::StrongFocus);
    m_area->viewport()->installEventFilter(this);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAccessibleName(QStringLiteral("Exhibit picture"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setFocusPolicy(Qt::NoFocus);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    appstyle::setColour(m_picture, QPalette::Window, QApplication::palette().color(QPalette::Light));
    m_area->setWidget(m_picture);

    auto makeButton = [this](const char *name, const QString &caption, const QKeySequence &keys) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        if (!keys.isEmpty())
            button->setToolTip(keys.toString(QKeySequence::NativeText));
        return button;
    };
    m_fit = makeButton("cmdFit", QStringLiteral("&Fit to Window"), {});
    m_fit->setCheckable(true);
    connect(m_fit, &QPushButton::toggled, this, [this](bool fit) { setZoom(fit ? fitZoom() : 1.0); });
    QPushButton *zoomIn = makeButton("cmdZoomIn", QStringLiteral("Zoom &In"), QKeySequence::ZoomIn);
    connect(zoomIn, &QPushButton::clicked, this, [this] { setZoom(m_zoom * kZoomStep); });
    QPushButton *zoomOut = makeButton("cmdZoomOut", QStringLiteral("Zoom &Out"), QKeySequence::ZoomOut);
    connect(zoomOut, &QPushButton::clicked, this, [this] { setZoom(m_zoom / kZoomStep); });
    QPushButton *actualSize =
        makeButton("cmdActualSize", QStringLiteral("&Actual Size"), QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(actualSize, &QPushButton::clicked, this, [this] { setZoom(1.0); });
    // Ctrl+= as well: on many keyboards + is the shifted =.
    for (const QKeySequence &keys : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), &QShortcut::activated, zoomIn, &QPushButton::click);
    connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, zoomOut, &QPushButton::click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this), &QShortcut::activated, actualSize,
            &QPushButton::click);

    auto *returnButton = makeButton("Command1", QStringLiteral("&Return"), {});
    connect(returnButton, &QPushButton::clicked, this, &ExhibitViewer::returnToCaller);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 6, 8, 6);
    for (QPushButton *button : {m_fit, zoomIn, zoomOut, actualSize})
        bottom->addWidget(button);
    bottom->addStretch();
    bottom->addWidget(returnButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 0); // room for the focus frame around the picture
    layout->setSpacing(0);
    layout->addWidget(m_area, 1);
    layout->addLayout(bottom);
    m_area->setFocus(); // the arrows scroll at once
}

// The file exactly as the question names it, and so relative to the current folder. A file that cannot be shown is named in a
// message, and the viewer does not open, so the window that asked stays.
bool ExhibitViewer::load()
{
    const QString &name = m_file;
    ReadPicture picture = readPicture(name);
    if (picture.image.isNull()) {
        m_picture->clear();
        m_platform.prompts.message(QApplication::activeWindow(), picture.error, Prompts::Icon::Warning);
        return false;
    }
    m_picture->setAccessibleDescription(name);
    m_area->setAccessibleDescription(name);
    m_original = QPixmap::fromImage(std::move(picture.image));
    m_picture->setPixmap(m_original);
    return true;
}

// The picture at a zoom of its own size, within bounds: no zoom makes it
// vanish or larger than can be drawn. A zoom chosen by hand ends Fit to Window.
void ExhibitViewer::setZoom(double zoom)
{
    if (m_original.isNull())
        return;
    const double pixels = double(m_original.width()) * m_original.height();
    const double largest = std::min(kLargestZoom, std::sqrt(kLargestShownPixels / pixels));
    m_zoom = std::clamp(zoom, std::min(kSmallestZoom, largest), std::max(largest, kSmallestZoom));
    if (m_fit->isChecked() && !qFuzzyCompare(m_zoom, fitZoom())) {
        const QSignalBlocker quiet(m_fit);
        m_fit->setChecked(false);
    }
    if (qFuzzyCompare(m_zoom, 1.0)) {
        m_zoom = 1.0;
        m_picture->setPixmap(m_original);
    } else {
        const QSize size = (QSizeF(m_original.size()) * m_zoom).toSize().expandedTo(QSize(1, 1));
        m_picture->setPixmap(m_original.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
}

// The zoom at which the whole picture fits the area without scroll bars.
double ExhibitViewer::fitZoom() const
{
    if (m_original.isNull())
        return 1.0;
    const QSize room = m_area->maximumViewportSize();
    return std::min(double(room.width()) / m_original.width(), double(room.height()) / m_original.height());
}

// A window that changes size keeps the picture fitted while Fit to Window is on.
bool ExhibitViewer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_area->viewport() && event->type() == QEvent::Resize && m_fit->isChecked())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_fit->isChecked())
                    setZoom(fitZoom());
            },
            Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void ExhibitViewer::returnToCaller()
{
    emit returnRequested();
}

void ExhibitViewer::closeEvent(QCloseEvent *event)
{
    event->ignore(); // Return hides the viewer itself
    returnToCaller();
}
