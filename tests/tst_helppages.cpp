// The four help pages of the Help menu: their texts, links and Return.
#include "gui/info/HelpPage.h"
#include "gui/info/HyperLink.h"
#include "support/ProgramFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

// Each test builds a fresh program fixture, opens pages through the main window's Help menu
// actions, and then drives them. Cleanup fails the test if any prompt appeared that the fixture
// did not expect, and it lists those prompts in the failure message.
class TestHelpPages : public QObject
{
    Q_OBJECT

private:
    // Made in init and destroyed in cleanup, so no page state, typed text or scroll position
    // carries from one test into the next.
    std::unique_ptr<ProgramFixture> m_program;

    QWidget *mainWindow() { return m_program->app.windows().find(WindowId::Main); }

    // Opens a page by its Help menu entry, as a person does.
    QWidget *openPage(const QString &menuEntry)
    {
        child<QAction>(mainWindow(), menuEntry)->trigger();
        // After the action fires, the help page list is walked in its own order and the first page
        // window that exists and is visible is returned. The null check is needed because a page
        // not yet created is not found. When no page is shown the result is nullptr, and callers
        // that QVERIFY it turn that into a failure.
        for (const HelpPageEntry &page : helpPages()) {
            if (QWidget *window = m_program->app.windows().find(page.id); window && window->isVisible())
                return window;
        }
        return nullptr;
    }

    // Shared data column for tests that run once per page. The values are the menu actions' object
    // names exactly as spelled, mixed case included, because openPage looks them up by that name.
    void addPageColumn()
    {
        QTest::addColumn<QString>("menuEntry");
        QTest::newRow("Navigation") << QStringLiteral("mnuHelpsubNavigate");
        QTest::newRow("Certification") << QStringLiteral("mnuHelpSubCer");
        QTest::newRow("Read Me") << QStringLiteral("mnuhelpsubmnureadme");
        QTest::newRow("Ordering") << QStringLiteral("mnuhelpsubmnuorder");
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void navigationTextLineByLine()
    {
        const QStringList expected{
            "Reviews:",
            "",
            "\tFile -- View Exams, allows a quick review of all exams. Exam questions ",
            "are given with correct answers and explanations.  ",
            "",
            "Exams:",
            "",
            "\t Use Exam Menu and follow the menu  to take the simulated Tests. The ",
            "number of questions and time may be different for different certifications. A ",
            "count-down timer will be displayed as soon as the exam starts. One can end the exam at any ",
            "time by pressing \"EndExam\" buttton.",
            "\t",
            "\t The Test software allows you to review the correct answers for questions ",
            "that were marked incorrectly by you while answering the questions.",
            "\t",
            "\t If you want to take the exam without Mouse, you can. You can just press ",
            "Alt+\"Under lined letter\" and the option will be selected. You can also use ",
            "\"Tab\" for switching between the selections",
            "\t",
            "\t The test engine also supports printing of selected test questions and the ",
            "score report.",
            "",
            "Feed-back:",
            "",
            "\tAny feedback on improving the Test Engine is most welcome. Please ",
            "email at support@corvantis.example",
        };
        // As stored: every line ends with CR LF, the last one too, and no line break stands alone.
        const QString stored = helpPageText(":/help/navigation.txt");
        QVERIFY(stored.endsWith(QLatin1String("\r\n")));
        // Because the stored text ends with CR LF, splitting leaves one empty piece after the last
        // line, and takeLast checks and removes it. For example, "a\r\nb\r\n" splits into "a", "b"
        // and "".
        QStringList lines = stored.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines, expected);
        // With N expected lines there are N CR LF pairs, so exactly N of each character means no
        // lone CR or lone LF hides anywhere. A lone one would raise one of the counts without
        // changing the split.
        QCOMPARE(stored.count(QLatin1Char('\n')), expected.size());
        QCOMPARE(stored.count(QLatin1Char('\r')), expected.size());

        // As shown.
        auto *text = child<QPlainTextEdit>(openPage(QStringLiteral("mnuHelpsubNavigate")), QStringLiteral("Text1"));
        QVERIFY(text);
        // The widget is expected to show LF line ends only, with the final terminator kept as one
        // trailing newline.
        QCOMPARE(text->toPlainText(), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    }

    void otherTextsCarryTheirSections_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("inOrder");
        QTest::newRow("Certification")
            << ":/help/certification.txt"
            << QStringList{"About Certification exams:",
                           "1. Number of questions:",
                           "Each simulated test contains atleast 58 questions. There will be three tests.",
                           "2. Passing Score:",
                           "The Passing Score given in the Corvantis software is indicative only and the actual "
                           "passing score may vary.",
                           "3. When to take simulation tests:",
                           "4. Scope of exam questions:",
                           "The Exam questions are prepared to be fully compliant with stated exam objectives.",
                           "5. While taking the exam:",
                           "PLEASE ANSWER ALL QUESTIONS. THERE ARE NO NEGATIVE MARKS FOR INCORRECT ANSWERS.",
                           "6. Feedback welcome:",
                           "support@corvantis.example"};
        // All seven headings appear twice in the Read Me. The contents list holds the whole set,
        // and the body repeats them: 1, then 2 with its two subsections, then 3 to 7 via mid(2),
        // and finally the closing marker.
        const QStringList sections{"1. Introduction",      "2. Installation",         "3. Ordering Information",
                                   "4. Technical Support", "5. Distribution License", "6. Legal",
                                   "7. Feedback"};
        QTest::newRow("Read Me") << ":/help/readme.txt"
                                 << QStringList{"Welcome", "Contents"} + sections + QStringList{"1. Introduction"}
                                        + QStringList{"2. Installation", "2.1 How to Install:", "2.2 How to Uninstall"}
                                        + sections.mid(2) + QStringList{"*****"};
    }
    void otherTextsCarryTheirSections()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, inOrder);
        const QString text = helpPageText(qPrintable(file));
        qsizetype from = 0;
        // The search for each part starts where the previous match ended, so the parts must occur
        // in the listed order, and a repeated heading is matched once in the contents and again in
        // the body. For example, "1. Introduction" found at 100 moves the start to 115.
        for (const QString &part : inOrder) {
            const qsizetype at = text.indexOf(part, from);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing, or out of order: ") + part));
            from = at + part.size();
        }
    }

    // Every web or mail address in the texts is one of ours.
    void addressesAreOurOwn()
    {
        // The pattern matches either a scheme followed by "://" and a run of non-space characters,
        // or a word-and-dot run, "@", and a domain. Group 1 is the whole match.
        const QRegularExpression address(QStringLiteral(R"((\w+://[^\s]+|[\w.]+@[\w.-]+))"));
        for (const HelpPageEntry &page : helpPages()) {
            auto it = address.globalMatch(helpPageText(page.textFile));
            // Checking hasNext before the loop requires every page text to hold at least one
            // address, so a text with none fails rather than passing vacuously.
            QVERIFY(it.hasNext());
            while (it.hasNext()) {
                const QString found = it.next().captured(1);
                QVERIFY2(found.contains(QLatin1String("corvantis.example")), qPrintable(found));
            }
        }
    }

    void pagesStandAsListed_data()
    {
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("textBox");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<Qt::ScrollBarPolicy>("scrollBar");
        QTest::addColumn<QString>("returnCaption");
        QTest::addColumn<QStringList>("links"); // name=text
        // The leading "=" lets this be appended directly to a link's object name, giving the
        // "name=text" form that the links column uses.
        const QString webHelp = QStringLiteral("=Click Here for Web help");
        QTest::newRow("Navigation") << "mnuHelpsubNavigate"
                                    << "Form31"
                                    << "Navigation"
                                    << "Text1" << true << Qt::ScrollBarAlwaysOn << "&Return"
                                    << QStringList{"HyperLink1" + webHelp};
        QTest::newRow("Certification") << "mnuHelpSubCer"
                                       << "Form32"
                                       << "Certification.."
                                       << "Text1" << true << Qt::ScrollBarAlwaysOn << "&Return"
                                       << QStringList{"HyperLink1" + webHelp};
        QTest::newRow("Read Me") << "mnuhelpsubmnureadme"
                                 << "Form33"
                                 << "Read Me"
                                 << "Text1" << false << Qt::ScrollBarAlwaysOn << "Return"
                                 << QStringList{"HyperLink1" + webHelp};
        QTest::newRow("Ordering") << "mnuhelpsubmnuorder"
                                  << "Form34"
                                  << "Ordering"
                                  << "Text2" << false << Qt::ScrollBarAlwaysOff << "Return"
                                  << QStringList{"HyperLink2=Click Here to Order Online", "HyperLink3" + webHelp};
    }
    void pagesStandAsListed()
    {
        QFETCH(QString, menuEntry);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, textBox);
        QFETCH(bool, readOnly);
        QFETCH(Qt::ScrollBarPolicy, scrollBar);
        QFETCH(QString, returnCaption);
        QFETCH(QStringList, links);

        QWidget *page = openPage(menuEntry);
        QVERIFY(page);
        QCOMPARE(page->objectName(), name);
        QCOMPARE(page->windowTitle(), caption);
        QVERIFY(page->windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(mainWindow()->isVisible()); // the page opens over the main window

        auto *text = child<QPlainTextEdit>(page, textBox);
        QVERIFY(text);
        QVERIFY(!text->toPlainText().isEmpty());
        QCOMPARE(text->isReadOnly(), readOnly);
        QCOMPARE(text->verticalScrollBarPolicy(), scrollBar);
        // The accessible name is built from the row's data tag, so the tags must stay spelled as
        // the page names, for example "Read Me help text".
        QCOMPARE(text->accessibleName(), QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" help text"));
        QCOMPARE(child<QPushButton>(page, QStringLiteral("Command1"))->text(), returnCaption);

        QStringList shown;
        // findChildren order is not relied on: the pairs are sorted, and each row lists its links
        // already in sorted order.
        for (const HyperLink *link : page->findChildren<HyperLink *>())
            shown.append(link->objectName() + QLatin1Char('=') + link->text());
        shown.sort();
        QCOMPARE(shown, links);

        // Tab goes down the page: the text, the links, Return.
        QStringList stops{textBox};
        for (const QString &link : links)
            stops << link.section(QLatin1Char('='), 0, 0);
        stops << QStringLiteral("Command1");
        // The page's window id is found by matching its form name against the listed help pages,
        // and the check below fails the row if no entry matches.
        const auto entry = std::find_if(helpPages().begin(), helpPages().end(), [&](const HelpPageEntry &listed) {
            return name == QLatin1String(listed.name);
        });
        QVERIFY(entry != helpPages().end());
        text->setFocus();
        QCOMPARE(m_program->tabStops(entry->id), stops.join(QLatin1Char(' ')));
    }

    void returnHidesThePageAndRaisesTheMainWindow_data() { addPageColumn(); }
    void returnHidesThePageAndRaisesTheMainWindow()
    {
        QFETCH(QString, menuEntry);
        QWidget *page = openPage(menuEntry);
        // The click and the activation check need a shown, active page. QTRY_COMPARE retries
        // because activation of the main window arrives later through the window system.
        QVERIFY(QTest::qWaitForWindowActive(page));
        QTest::mouseClick(child<QPushButton>(page, QStringLiteral("Command1")), Qt::LeftButton);
        QVERIFY(!page->isVisible());
        QVERIFY(mainWindow()->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), mainWindow());
    }

    void closingByTheFrameIsReturn()
    {
        QWidget *page = openPage(QStringLiteral("mnuHelpSubCer"));
        // close() returns false when the close event is ignored. Together with the hidden state
        // and the same pointer coming back on reopen, this shows the page object survives a frame
        // close.
        QVERIFY(!page->close());                                  // the page is not ended ...
        QVERIFY(!page->isVisible());                              // ... but hidden,
        QTRY_COMPARE(QApplication::activeWindow(), mainWindow()); // and the main window is in front
        QCOMPARE(openPage(QStringLiteral("mnuHelpSubCer")), page);
    }

    void reopeningShowsThePageAsItWasLeft()
    {
        QWidget *page = openPage(QStringLiteral("mnuhelpsubmnureadme"));
        QVERIFY(QTest::qWaitForWindowActive(page));
        auto *text = child<QPlainTextEdit>(page, QStringLiteral("Text1"));
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("my notes "));
        QScrollBar *scroll = text->verticalScrollBar();
        // The text must be long enough to scroll, or half the maximum would be zero and prove
        // nothing. The value is read back after setting it so that any clamping is included in the
        // comparison.
        QVERIFY(scroll->maximum() > 0);
        scroll->setValue(scroll->maximum() / 2);
        const int left = scroll->value();

        child<QPushButton>(page, QStringLiteral("Command1"))->click();
        QCOMPARE(openPage(QStringLiteral("mnuhelpsubmnureadme")), page);
        // The typed words land before the stored text, at the cursor's starting position, and they
        // are still there after hide and reopen.
        QVERIFY(text->toPlainText().startsWith(QLatin1String("my notes Welcome")));
        QCOMPARE(scroll->value(), left);
        // What was typed is the page's, never its stored text.
        QVERIFY(helpPageText(":/help/readme.txt").startsWith(QLatin1String("Welcome")));
    }

    void readOnlyPagesTakeNoTyping()
    {
        QWidget *page = openPage(QStringLiteral("mnuHelpsubNavigate"));
        auto *text = child<QPlainTextEdit>(page, QStringLiteral("Text1"));
        const QString before = text->toPlainText();
        QTest::keyClicks(text, QStringLiteral("xyz"));
        QCOMPARE(text->toPlainText(), before);
    }

    void linksOpenTheirAddress_data()
    {
        QTest::addColumn<QString>("menuEntry");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("address");
        const QString help = QStringLiteral("https://corvantis.example/help");
        QTest::newRow("Navigation") << "mnuHelpsubNavigate"
                                    << "HyperLink1" << help;
        QTest::newRow("Certification") << "mnuHelpSubCer"
                                       << "HyperLink1" << help;
        QTest::newRow("Read Me") << "mnuhelpsubmnureadme"
                                 << "HyperLink1" << help;
        QTest::newRow("Ordering, order") << "mnuhelpsubmnuorder"
                                         << "HyperLink2"
                                         << "https://corvantis.example/order";
        QTest::newRow("Ordering, help") << "mnuhelpsubmnuorder"
                                        << "HyperLink3" << help;
    }
    void linksOpenTheirAddress()
    {
        QFETCH(QString, menuEntry);
        QFETCH(QString, link);
        QFETCH(QString, address);
        auto *hyperLink = child<HyperLink>(openPage(menuEntry), link);
        QVERIFY(hyperLink);
        QTest::mouseClick(hyperLink, Qt::LeftButton);
        // The fake launcher records every URL it is asked to open. Exactly one entry proves that
        // one click opens once and opens the row's address.
        QCOMPARE(m_program->fakes.launcher.opened, QList<QUrl>{QUrl(address)});
        QVERIFY(hyperLink->isVisible()); // the page stays
    }

    void aLinkIsReachedByTabAndOpenedByKeys_data()
    {
        // The key is carried as int and cast back to Qt::Key when sent.
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void aLinkIsReachedByTabAndOpenedByKeys()
    {
        QFETCH(int, key);
        QWidget *page = openPage(QStringLiteral("mnuHelpsubNavigate"));
        QVERIFY(QTest::qWaitForWindowActive(page));
        auto *text = child<QPlainTextEdit>(page, QStringLiteral("Text1"));
        auto *link = child<HyperLink>(page, QStringLiteral("HyperLink1"));
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Tab);
        // Focus moves as a result of the Tab key event, and QTRY_COMPARE waits for that move to
        // show.
        QTRY_COMPARE(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key(key));
        QCOMPARE(m_program->fakes.launcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://corvantis.example/help"))});

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(link);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Click Here for Web help"));
    }

    void aLinkThatCannotOpenSaysSo()
    {
        // With the fail flag set, the fake launcher reports failure. The program must then show
        // exactly one prompt naming the address.
        m_program->fakes.launcher.fail = true;
        child<HyperLink>(openPage(QStringLiteral("mnuhelpsubmnuorder")), QStringLiteral("HyperLink2"))->click();
        QCOMPARE(m_program->fakes.prompts.texts(),
                 QStringList{QStringLiteral("https://corvantis.example/order could not be opened.")});
    }

    void mailAddressesOpenInTheMailClient_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("mail") << "support@corvantis.example" << QUrl("mailto:support@corvantis.example");
        QTest::newRow("mailto kept") << "mailto:support@corvantis.example" << QUrl("mailto:support@corvantis.example");
        QTest::newRow("web") << "https://corvantis.example/help" << QUrl("https://corvantis.example/help");
    }
    void mailAddressesOpenInTheMailClient()
    {
        QFETCH(QString, address);
        QFETCH(QUrl, url);
        // urlOf gives a bare mail address the mailto scheme and leaves both an existing mailto
        // address and a web address as they are.
        QCOMPARE(HyperLink::urlOf(address), url);
    }
};

QTEST_MAIN(TestHelpPages)
#include "tst_helppages.moc"
