#include "exam/ExhibitViewer.h"

#include "app/AppStyle.h"
#include "app/SharedGlobals.h"
#include "platform/Platform.h"
#include "platform/Prompts.h"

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
    const QFileInfo info(name);
    if (!info.exists())
        return {{}, QStringLiteral("The exhibit picture %1 was not found in the folder %2.")
                        .arg(quoted, QDir::toNativeSeparators(QDir::currentPath()))};
    if (info.isFile() && info.size() == 0)
        return {{}, QStringLiteral("The exhibit picture %1 is empty.").arg(quoted)};

    // A name that starts with a colon would otherwise be taken for a built-in resource.
    QImageReader reader(name.startsWith(QLatin1Char(':')) ? QStringLiteral("./") + name : name);
    const QSize size = reader.size(); // from the header, before any pixel is decoded
    if (size.isValid()) {
        const QRect visible(QPoint(0, 0), size.boundedTo(largestVisibleSize()));
        if (visible.size() != size && reader.supportsOption(QImageIOHandler::ClipRect)) {
            reader.setClipRect(visible);
        } else {
            const qint64 bytes = qint64(size.width()) * size.height() * 4;
            const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
            if (limit > 0 && bytes > limit)
                return {{}, QStringLiteral("The exhibit picture %1 is too large to show: %2 x %3 pixels.")
                                .arg(quoted)
                                .arg(size.width())
                                .arg(size.height())};
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("The exhibit picture %1 could not be read as a picture: %2.")
                        .arg(quoted, reader.errorString())};
    const QSize visible = image.size().boundedTo(largestVisibleSize());
    if (visible != image.size())
        image = image.copy(QRect(QPoint(0, 0), visible));
    return {image, {}};
}

// Where Return goes: a review window while a bank is reviewed, the wrong-answer
// window of the exam whose wrong answers are on screen, else the running exam.
QList<WindowId> returnTargets(const SharedGlobals &globals)
{
    static constexpr WindowId kReviews[] = {WindowId::Review1, WindowId::Review2, WindowId::Review3};
    static constexpr WindowId kWrongAnswers[] = {WindowId::WrongAnswers1, WindowId::WrongAnswers2,
                                                 WindowId::WrongAnswers3};
    QList<WindowId> targets;
    for (int n = 1; n <= 3; ++n) {
        if (globals.activeExam == 11 * n)
            targets.append(kReviews[n - 1]);
    }
    for (int n = 1; n <= 3; ++n) {
        if (globals.wrongAnswerExam == n)
            targets.append(kWrongAnswers[n - 1]);
        else if (globals.activeExam == n)
            targets.append(WindowId::Exam);
    }
    return targets;
}

} // namespace

ExhibitViewer::ExhibitViewer(SharedGlobals &globals, Platform &platform, WindowDirectory &windows)
    : m_globals(globals)
    , m_platform(platform)
    , m_windows(windows)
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

// Runs at every showing: the file named by exhibitPath, exactly as stored and
// so relative to the current folder. A file that cannot be shown is named in a
// message, and the viewer does not open, so the window that asked stays.
bool ExhibitViewer::load()
{
    const QString name = m_globals.exhibitPath.value_or(QString());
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

// The window to go back to comes first, so the screen is never bare. Only a
// window that exists is shown, the one that opened the viewer: a new exam
// window would draw a new exam. When there is none, the main window shows.
void ExhibitViewer::returnToCaller()
{
    bool shown = false;
    for (const WindowId target : returnTargets(m_globals)) {
        if (m_windows.find(target)) {
            m_windows.show(target);
            shown = true;
        }
    }
    if (!shown)
        m_windows.show(WindowId::Main);
    m_windows.close(WindowId::ExhibitViewer);
}

void ExhibitViewer::closeEvent(QCloseEvent *event)
{
    event->ignore(); // Return hides the viewer itself
    returnToCaller();
}
