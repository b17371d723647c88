/*
 * Shows the test's descriptive fields, bound to a read-only query, beneath a header with a logo,
 * the product name and the version. The user's choice is reported as a signal: Next as
 * nextRequested, anything else as startAbandoned. load fills the version and product labels and
 * opens the query. showEvent then writes the shaped question count, when there is one, into the
 * count box. An event filter, installed on the header and on every child built in the constructor,
 * sees mouse presses on the header and keys in any control before they do. It turns a header
 * click, or any typed character that is not a command, a Tab or a button press, into abandoning
 * the start.
 */
#include "gui/exam/TestInformationWindow.h"

#include "core/db/DataSource.h"
#include "core/db/Statements.h"
#include "gui/kit/AppStyle.h"
#include "gui/kit/BoundWidgets.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

// The families are tried in order, so a fallback is used where Arial is not installed.
QFont arialBold12()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

} // namespace

TestInformationWindow::TestInformationWindow(Database &database, Platform &platform,
                                             std::function<std::optional<int>()> shapedCount)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    , m_platform(platform)
    , m_shapedCount(std::move(shapedCount))
    , m_data(new DataSource(database, DataSource::Mode::ReadOnly, this))
    , m_shown(new BoundWidgets(*m_data, this))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(QStringLiteral("Corvantis"));
    setFont(appstyle::formFont());
    appstyle::setColour(this, QPalette::Window, appstyle::kFormGrey);
    resize(640, 560);

    // The header frame: a click on its own area abandons the start.
    m_header = new QFrame(this);
    m_header->setObjectName(QStringLiteral("Frame1"));
    m_header->setFrameShape(QFrame::Box);
    appstyle::setColour(m_header, QPalette::Window, QColor(0xe0, 0xe0, 0xe0));
    auto *logo = new QLabel(m_header);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(appstyle::productLogo(64));
    logo->setAccessibleName(QStringLiteral("Corvantis logo"));
    auto *company = new QLabel(QStringLiteral("Corvantis"), m_header);
    company->setObjectName(QStringLiteral("lblCompanyProduct"));
    QFont comic;
    comic.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    comic.setPointSize(18);
    comic.setBold(true);
    company->setFont(comic);
    auto *productName = new QLabel(m_header);
    productName->setObjectName(QStringLiteral("lblProductName"));
    productName->setFont(arialBold12());
    productName->setWordWrap(true);
    auto *version = new QLabel(m_header);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setFont(arialBold12());
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *headerLayout = new QGridLayout(m_header);
    // The logo spans both header rows. The company name and the version share the first row, the
    // product name fills the second across two columns, and column 1 takes the spare width.
    headerLayout->addWidget(logo, 0, 0, 2, 1);
    headerLayout->addWidget(company, 0, 1);
    headerLayout->addWidget(version, 0, 2);
    headerLayout->addWidget(productName, 1, 1, 1, 2);
    headerLayout->setColumnStretch(1, 1);
    m_header->installEventFilter(this);

    // The texts, each label left of its box. They stand in a scroll area, so
    // the window fits a small or scaled screen: the header and Next stay in
    // sight and the texts scroll.
    auto *texts = new QWidget;
    texts->setObjectName(QStringLiteral("texts"));
    auto *fields = new QGridLayout(texts);
    fields->setContentsMargins(0, 0, 0, 0);
    auto addField = [&](const char *labelName, const QString &caption, QWidget *box, const char *boxName,
                        const char *field) {
        auto *label = new QLabel(caption, texts);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setBuddy(box);
        box->setObjectName(QString::fromLatin1(boxName));
        // Each field takes the grid's next free row, so the fields stand in the order they are
        // added.
        const int row = fields->rowCount();
        fields->addWidget(label, row, 0, Qt::AlignTop);
        fields->addWidget(box, row, 1);
        m_shown->bind(box, QString::fromLatin1(field));
    };
    auto textBox = [texts](int lines, bool scrollBar) {
        auto *box = new QPlainTextEdit(texts);
        // Example: with a line spacing of 16 pixels, a two-line box is 16 * 2 + 12 = 44 pixels
        // high.
        box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
        // The two-line name box never shows a scroll bar; the longer texts show one only when they
        // overflow.
        box->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        box->setTabChangesFocus(true); // Tab goes to the next box, types nothing
        return box;
    };
    addField("Label2", QStringLiteral("Exam Name:"), textBox(2, false), "Text1", "test_name");
    addField("Label1", QStringLiteral("Author Name"), new QLineEdit(texts), "Text2", "author_name");
    addField("Label3", QStringLiteral("Copy Right"), new QLineEdit(texts), "Text3", "copyright_date");
    addField("Label4", QStringLiteral("Test Description"), textBox(7, true), "Text4", "test_description");
    addField("Label5", QStringLiteral("EULA and  Disclaimer"), textBox(5, true), "Text5", "test_disclaimer");
    addField("Label6", QStringLiteral("Number Of Questions"), new QLineEdit(texts), "Text6", "number_of_questions");
    m_shown->bind(productName, QStringLiteral("test_name"));

    auto *nextButton = new QPushButton(QStringLiteral("&Next >>"), this);
    nextButton->setObjectName(QStringLiteral("Command1"));
    nextButton->setFont(appstyle::formFont(true));
    connect(nextButton, &QPushButton::clicked, this, &TestInformationWindow::next);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("textsArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area itself takes no focus, so Tab goes from box to box without stopping on it.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Neither the viewport nor the texts widget fills its background, so the window's grey shows
    // through behind the fields.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(texts);
    texts->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(scroll, 1);
    layout->addWidget(nextButton, 0, Qt::AlignRight);
    // Tab goes down the boxes to Next; the window opens on Next, where Space
    // or Enter goes on (in a box, any typed character abandons the start).
    setTabOrder(findChild<QWidget *>(QStringLiteral("Text6")), nextButton);
    nextButton->setFocus();

    appstyle::fitToScreen(this);
    appstyle::centre(this);

    // The window sees every key typed in it before its controls do.
    for (QWidget *control : findChildren<QWidget *>())
        control->installEventFilter(this);
}

bool TestInformationWindow::load()
{
    // The version figures come from compile-time definitions, not from the database.
    findChild<QLabel *>(QStringLiteral("lblVersion"))
        ->setText(QStringLiteral("Version %1.%2.%3")
                      .arg(CORVANTIS_VERSION_MAJOR)
                      .arg(CORVANTIS_VERSION_MINOR)
                      .arg(CORVANTIS_VERSION_PATCH));
    findChild<QLabel *>(QStringLiteral("lblProductName"))->setText(QStringLiteral("Corvantis"));
    // When the query cannot be opened, its error text is shown and load returns false to its
    // caller.
    if (const Result<void> opened = m_data->setRecordSource(statements::testInformationQuery()); !opened) {
        m_platform.prompts.message(this, opened.error(), Prompts::Icon::Critical);
        return false;
    }
    return true;
}

void TestInformationWindow::showEvent(QShowEvent *event)
{
    // With no callback, or when the callback gives no count, the box keeps what the source put
    // there; a count replaces it at every showing.
    if (const std::optional<int> count = m_shapedCount ? m_shapedCount() : std::nullopt)
        findChild<QLineEdit *>(QStringLiteral("Text6"))->setText(QString::number(*count));
    QWidget::showEvent(event);
}

void TestInformationWindow::next()
{
    emit nextRequested();
}

void TestInformationWindow::abandon()
{
    emit startAbandoned();
}

bool TestInformationWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::MouseButtonPress) {
        // Only the frame's own area: the logo and labels are widgets of their own.
        abandon();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keys held with Alt, Ctrl or Meta count as commands, not typing.
        const bool command = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
        const bool moveFocus = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        // Space and Enter on the focused button press it; that is no typing.
        const bool pressButton =
            qobject_cast<QPushButton *>(watched)
            && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        // Keys with no text, such as the arrows, pass through. For example, "a" typed in a box
        // abandons the start, Tab moves on, and Space on Next presses it.
        if (!key->text().isEmpty() && !command && !moveFocus && !pressButton) {
            abandon();
            return true;
        }
    }
    // Everything else takes its normal course.
    return QWidget::eventFilter(watched, event);
}

// Closing the window by other means abandons the start as the header click does.
void TestInformationWindow::closeEvent(QCloseEvent *event)
{
    // The window is not closed here; the receiver of startAbandoned decides what follows.
    event->ignore();
    abandon();
}
