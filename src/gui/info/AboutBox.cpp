#include "gui/info/AboutBox.h"

#include "gui/info/SysInfo.h"
#include "gui/kit/AppStyle.h"
#include "gui/platform/Platform.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The description states its own fixed exam size; it is not taken from the exam's settings.
const QString kDescription =
    QStringLiteral("Each Exam contains 60 questions and you have to answer in 75 minutes or less. "
                   "The Corvantis conforms with Varnex Exam Objectives.  ");
const QString kDisclaimer =
    QStringLiteral("Warning: This test software is protected by copyright law. Copying or distributing this test  "
                   "or any part of it without permission is prohibited.");

// The width that both paragraphs wrap to.
constexpr int kTextWidth = 300;

QLabel *label(const char *name, QWidget *parent)
{
    auto *created = new QLabel(parent);
    created->setObjectName(QString::fromLatin1(name));
    created->setFont(appstyle::formFont());
    return created;
}

// A fixed text wrapped to the text width, tall enough for all its lines.
QLabel *paragraph(const char *name, const QString &text, QWidget *parent)
{
    QLabel *created = label(name, parent);
    created->setText(text);
    created->setWordWrap(true);
    created->setFixedWidth(kTextWidth);
    // label() has already set the font, so heightForWidth measures the wrapped text in its final
    // font, and the label is never shorter than its lines.
    created->setMinimumHeight(created->heightForWidth(kTextWidth));
    return created;
}

// The etched separator: a grey line with a white one under it.
QWidget *etchedLine(QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *layout = new QVBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QColor colours[] = {QColor(0x80, 0x80, 0x80), Qt::white};
    // Two one-pixel strokes stacked with no margins or spacing, first grey and then white; they
    // are named Line1(0) and Line1(1).
    for (int k = 0; k < 2; ++k) {
        auto *stroke = new QWidget(line);
        stroke->setObjectName(QStringLiteral("Line1(%1)").arg(k));
        stroke->setFixedHeight(1);
        appstyle::setColour(stroke, QPalette::Window, colours[k]);
        layout->addWidget(stroke);
    }
    return line;
}

} // namespace

AboutBox::AboutBox(Platform &platform, WindowDirectory &windows, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , m_platform(platform)
    , m_windows(windows)
{
    setObjectName(QStringLiteral("frmAbout"));
    // Modeless, so the rest of the application stays usable while the box is open.
    setModal(false);
    setFont(appstyle::formFont());

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(appstyle::productLogo(64));
    picture->setFixedSize(64, 64);
    picture->setAccessibleName(QStringLiteral("Logo"));

    m_title = label("lblTitle", this);
    QFont titleFont = appstyle::formFont(true);
    titleFont.setPointSizeF(12);
    m_title->setFont(titleFont);
    m_version = label("lblVersion", this);

    QLabel *description = paragraph("lblDescription", kDescription, this);
    QLabel *disclaimer = paragraph("lblDisclaimer", kDisclaimer, this);

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default button, so Enter presses it; the box also opens with the focus on it.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::ok);

    auto *sysInfoButton = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfoButton->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(sysInfoButton, &QPushButton::clicked, this, &AboutBox::sysInfo);
    for (QPushButton *button : {okButton, sysInfoButton})
        button->setMinimumWidth(110);

    auto *grid = new QGridLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(14);
    // The picture spans the title, version and description rows on the left. The separator crosses
    // all three columns, and the disclaimer spans two rows beside OK and System Info, which are
    // stacked in the right column.
    grid->addWidget(picture, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(m_title, 0, 1, 1, 2);
    grid->addWidget(m_version, 1, 1, 1, 2);
    grid->addWidget(description, 2, 1, 1, 2, Qt::AlignTop);
    grid->addWidget(etchedLine(this), 3, 0, 1, 3);
    grid->addWidget(disclaimer, 4, 0, 2, 2, Qt::AlignTop);
    grid->addWidget(okButton, 4, 2);
    grid->addWidget(sysInfoButton, 5, 2, Qt::AlignTop);

    okButton->setFocus();
}

bool AboutBox::load()
{
    const QString title = QApplication::applicationName();
    setWindowTitle(QStringLiteral("About ") + title);
    m_version->setText(QStringLiteral("Version %1.%2.%3")
                           .arg(CORVANTIS_VERSION_MAJOR)
                           .arg(CORVANTIS_VERSION_MINOR)
                           .arg(CORVANTIS_VERSION_PATCH));
    m_title->setText(title);
    return true;
}

void AboutBox::reject()
{
    // Esc and the frame's close arrive here; sending them to ok closes the box through the
    // directory, as OK does, instead of the dialog just hiding itself.
    ok();
}

void AboutBox::ok()
{
    m_windows.close(WindowId::About);
}

void AboutBox::sysInfo()
{
    sysinfo::startSysInfo(m_platform.registry, m_platform.launcher, m_platform.prompts, this);
}
