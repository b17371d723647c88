#include "gui/exam/ExhibitViewer.h"

#include "core/exam/QuestionRules.h"
#include "gui/app/AppStyle.h"
#include "gui/app/ExamFlow.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The picture as far as any window on this desktop can show it, or the reason
// it cannot be shown. Only the part from the top-left corner that fits the
// desktop is kept: where the format allows, only that part is decoded, so a
// very large picture costs no more than a small one.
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
    const Result<QString> path = questions::exhibitPathIn(QDir::currentPath(), name);
    if (!path)
        return {{}, path.error()};
    if (QFileInfo(*path).size() == 0)
        return {{}, QStringLiteral("The exhibit picture %1 is empty.").arg(quoted)};

    QImageReader reader(*path);       // a full path: never taken for a built-in resource
    const QSize size = reader.size(); // from the header, before any pixel is decoded
    if (size.isValid()) {
        const QRect visible(QPoint(0, 0), size.boundedTo(largestVisibleSize()));
        if (visible.size() != size && reader.supportsOption(QImageIOHandler::ClipRect)) {
            reader.setClipRect(visible);
        } else {
            const qint64 bytes = qint64(size.width()) * size.height() * 4;
            const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
            if (limit > 0 && bytes > limit)
                return {{},
                        QStringLiteral("The exhibit picture %1 is too large to show: %2 x %3 pixels.")
                            .arg(quoted)
                            .arg(size.width())
                            .arg(size.height())};
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {{},
                QStringLiteral("The exhibit picture %1 could not be read as a picture: %2.")
                    .arg(quoted, reader.errorString())};
    const QSize visible = image.size().boundedTo(largestVisibleSize());
    if (visible != image.size())
        image = image.copy(QRect(QPoint(0, 0), visible));
    return {image, {}};
}

} // namespace

ExhibitViewer::ExhibitViewer(QString file, WindowId returnTo, Platform &platform, ExamFlow &flow)
    : m_file(std::move(file))
    , m_returnTo(returnTo)
    , m_platform(platform)
    , m_flow(flow)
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
    // The picture area takes no focus and no clicks. It stays enabled, as a
    // disabled label would draw the picture greyed.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setAccessibleName(QStringLiteral("Exhibit picture"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setFocusPolicy(Qt::NoFocus);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignored: the picture never widens the window; what does not fit is cut.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    appstyle::setColour(m_picture, QPalette::Window, QApplication::palette().color(QPalette::Light));

    auto *returnButton = new QPushButton(QStringLiteral("&Return"), this);
    returnButton->setObjectName(QStringLiteral("Command1"));
    returnButton->setAutoDefault(false);
    connect(returnButton, &QPushButton::clicked, this, &ExhibitViewer::returnToCaller);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 6, 8, 6);
    bottom->addStretch();
    bottom->addWidget(returnButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture, 1);
    layout->addLayout(bottom);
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
    m_picture->setPixmap(QPixmap::fromImage(std::move(picture.image)));
    return true;
}

void ExhibitViewer::returnToCaller()
{
    m_flow.returnFromExhibit(m_returnTo);
}

void ExhibitViewer::closeEvent(QCloseEvent *event)
{
    event->ignore(); // Return hides the viewer itself
    returnToCaller();
}
