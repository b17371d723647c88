#include "gui/info/HelpPage.h"

#include "gui/info/HyperLink.h"
#include "gui/info/InfoResources.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/WindowDirectory.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kWebHelpText = QStringLiteral("Click Here for Web help");
const QString kWebHelpAddress = QStringLiteral("https://corvantis.example/help");
const QString kOrderText = QStringLiteral("Click Here to Order Online");
const QString kOrderAddress = QStringLiteral("https://corvantis.example/order");

const HelpPageEntry kPages[] = {
    {WindowId::HelpNavigation, "Form31", "Navigation", "Text1", ":/help/navigation.txt", true, true, true, "&Return",
     "HyperLink1", nullptr},
    {WindowId::HelpCertification, "Form32", "Certification..", "Text1", ":/help/certification.txt", true, true, true,
     "&Return", "HyperLink1", nullptr},
    {WindowId::HelpReadMe, "Form33", "Read Me", "Text1", ":/help/readme.txt", false, true, false, "Return",
     "HyperLink1", nullptr},
    {WindowId::HelpOrdering, "Form34", "Ordering", "Text2", ":/help/ordering.txt", false, false, false, "Return",
     "HyperLink3", "HyperLink2"},
};

} // namespace

std::span<const HelpPageEntry> helpPages()
{
    return kPages;
}

QString helpPageText(const char *textFile)
{
    initInfoResources();
    QFile file(QString::fromLatin1(textFile));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The files keep their lines as written (tabs, blanks at the ends);
    // however they were checked out, every line ends with CR LF here.
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

HelpPage::HelpPage(const HelpPageEntry &page, Platform &platform, WindowDirectory &windows)
    : m_page(page)
    , m_windows(windows)
{
    setObjectName(QString::fromLatin1(page.name));
    setWindowTitle(QString::fromLatin1(page.caption));

    auto *text = new QPlainTextEdit(this);
    text->setObjectName(QString::fromLatin1(page.textBox));
    // Named after its page, so a screen reader tells the pages apart.
    QString pageName = QString::fromLatin1(page.caption);
    while (pageName.endsWith(QLatin1Char('.')))
        pageName.chop(1);
    text->setAccessibleName(pageName + QStringLiteral(" help text"));
    text->setPlainText(helpPageText(page.textFile));
    text->setReadOnly(page.readOnly);
    if (page.readOnly) // a keyboard user still moves through the text and selects from it
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setTabChangesFocus(true);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(page.scrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (page.formFont)
        text->setFont(appstyle::formFont());
    // Tab stops every eight characters, as in the system's own text boxes.
    text->setTabStopDistance(8 * text->fontMetrics().averageCharWidth());
    appstyle::setColour(text, QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));

    // Made in the order Tab goes through them: text, links, Return.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    if (page.orderLink) {
        auto *orderRow = new QHBoxLayout;
        orderRow->addWidget(
            new HyperLink(QString::fromLatin1(page.orderLink), kOrderText, kOrderAddress, platform, this));
        orderRow->addStretch();
        layout->addLayout(orderRow);
    }
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(
        new HyperLink(QString::fromLatin1(page.webHelpLink), kWebHelpText, kWebHelpAddress, platform, this));
    bottom->addStretch();

    auto *returnButton = new QPushButton(QString::fromLatin1(page.returnCaption), this);
    returnButton->setObjectName(QStringLiteral("Command1"));
    QFont returnFont = appstyle::formFont(true);
    returnFont.setPointSizeF(12);
    returnButton->setFont(returnFont);
    returnButton->setMinimumWidth(120);
    connect(returnButton, &QPushButton::clicked, this, &HelpPage::returnToMain);
    bottom->addWidget(returnButton);
    layout->addLayout(bottom);

    appstyle::maximize(this);
}

void HelpPage::returnToMain()
{
    m_windows.hide(m_page.id);
    m_windows.show(WindowId::Main);
}

// Closing the page by its frame is Return: the page stays loaded.
void HelpPage::closeEvent(QCloseEvent *event)
{
    event->ignore();
    returnToMain();
}
