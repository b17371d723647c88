// The about box, and how it finds and starts the system information tool.
#include "core/platform/SystemRegistry.h"
#include "gui/info/SysInfo.h"
#include "support/ProgramFixture.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Registry key whose PATH value names the system information tool itself; startSysInfo tries it
// before anything else.
const QByteArray kToolKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
// Key whose MSINFO value names a folder; MSINFO32.EXE is looked for in that folder only when the
// first key gives nothing.
const QByteArray kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
// The one prompt text shown for every way the tool fails to start, whether no entry is found or
// the launch fails.
const QString kUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

} // namespace

// Each test slot gets a fresh ProgramFixture from init(), and cleanup() fails the test if any
// prompt appeared that the test did not queue an answer for.
class TestAboutBox : public QObject
{
    Q_OBJECT

private:
    // Replaced before each test and destroyed after it, so windows, fakes and bank never carry
    // over from one test to the next.
    std::unique_ptr<ProgramFixture> m_program;

    QWidget *mainWindow() { return m_program->app.windows().find(WindowId::Main); }

    // Opens the box the way a user does, through the Help menu action, then returns what the
    // window registry holds under WindowId::About. The result is null when nothing is registered
    // there or it is not a QDialog.
    QDialog *openAbout()
    {
        // Triggering the action runs the same handler as choosing the menu entry.
        child<QAction>(mainWindow(), QStringLiteral("mnuHelpsubCertification"))->trigger();
        return qobject_cast<QDialog *>(m_program->app.windows().find(WindowId::About));
    }

private slots:
    // Runs once before every test; the caption and title label of the box are built from this
    // name, as loadSetsCaptionTitleAndVersion checks.
    void initTestCase()
    {
        // The program's title setting, as the program sets it at start.
        QApplication::setApplicationName(QStringLiteral("Corvantis"));
    }

    void init() { m_program = std::make_unique<ProgramFixture>(); }

    // The prompts are checked before reset() while the fixture still holds its record of them; the
    // failure message lists their texts.
    void cleanup()
    {
        QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    // --- GetKeyValue over the registry ---

    void getKeyValueReadsByType_data()
    {
        // type is the registry value type code, bytes the raw stored data, keyVal the text the
        // call must leave in value.
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("keyVal");

        using namespace Qt::Literals::StringLiterals;
        // The trailing NUL of a stored string is dropped, leaving the text as stored.
        QTest::newRow("string with its NUL") << 1u << "C:\\Tools\\msinfo32.exe\0"_ba
                                             << "C:\\Tools\\msinfo32.exe";
        // With no NUL at the end nothing is cut, so the last character survives.
        QTest::newRow("string without a NUL stays whole") << 1u << "hardinfo"_ba
                                                          << "hardinfo";
        // Only one trailing NUL is removed: of two, one stays as a QChar(0) at the end of the
        // text.
        QTest::newRow("only the last NUL is cut") << 1u << "ab\0\0"_ba << QStringLiteral("ab") + QChar(0);
        // A string holding only its NUL reads as empty text, and getKeyValue still returns true.
        QTest::newRow("empty string") << 1u << "\0"_ba
                                      << "";
        // Type 4 is read as a four-byte number: the bytes are written from the last to the first
        // as hex digits behind &h.
        QTest::newRow("number, last byte first") << 4u << "\x78\x56\x34\x12"_ba
                                                 << "&h12345678";
        // The top byte, written first, is zero and drops out, so only six hex digits follow &h.
        QTest::newRow("number with a zero top byte loses it to the cut") << 4u << "\x01\x00\x00\x00"_ba
                                                                         << "&h000001";
        // A type that is neither 1 nor 4 still returns true but leaves value untouched, which the
        // preset "as passed" text shows.
        QTest::newRow("other type leaves the caller's text") << 3u << "\x01\x02"_ba
                                                             << "as passed";
        // Type 7 has no handling of its own either, so a list of strings is not read.
        QTest::newRow("list of strings is another type") << 7u << "a\0b\0\0"_ba
                                                         << "as passed";
    }
    // Besides the text, the registry use is checked: exactly one opening of the given key under
    // the local machine root with the access mask shown, and every opened key closed again, so
    // openKeys is back to 0.
    void getKeyValueReadsByType()
    {
        QFETCH(quint32, type);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, keyVal);
        FakeRegistry registry;
        // The fake holds one value, under the PATH name the call asks for, with the row's type and
        // bytes.
        registry.keys[kToolKey]["PATH"] = {type, bytes};

        // Preset so that a call that leaves the text alone can be told from one that clears it.
        QString value = QStringLiteral("as passed");
        QVERIFY(sysinfo::getKeyValue(registry, Registry::kLocalMachine, QString::fromLatin1(kToolKey),
                                     QStringLiteral("PATH"), value));
        QCOMPARE(value, keyVal);
        QCOMPARE(registry.openings.size(), 1);
        QCOMPARE(registry.openings[0].root, Registry::kLocalMachine);
        QCOMPARE(registry.openings[0].subKey, kToolKey);
        QCOMPARE(registry.openings[0].access, 0x2003Fu);
        QCOMPARE(registry.openKeys, 0);
    }

    // Each row makes a different step fail: opening the key, finding the value, or reading it into
    // the buffer.
    void getKeyValueFailsWithAnEmptyText_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("key cannot be opened")
            << QByteArray("SOFTWARE\\Elsewhere") << QByteArray("PATH") << QByteArray("x");
        QTest::newRow("value missing") << kToolKey << QByteArray("Other") << QByteArray("x");
        // 1025 bytes is longer than the buffer getKeyValue reads into, so the read fails instead
        // of returning a cut value.
        QTest::newRow("value longer than the buffer") << kToolKey << QByteArray("PATH") << QByteArray(1025, 'x');
    }
    void getKeyValueFailsWithAnEmptyText()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, bytes);
        FakeRegistry registry;
        // The value goes under the row's key and name, while the call always asks for PATH under
        // kToolKey; in the first two rows one of the two does not match.
        registry.keys[key][value] = {Registry::kString, bytes};

        QString keyVal = QStringLiteral("as passed");
        QVERIFY(!sysinfo::getKeyValue(registry, Registry::kLocalMachine, QString::fromLatin1(kToolKey),
                                      QStringLiteral("PATH"), keyVal));
        // On every failure the text is cleared, not left as it was passed.
        QVERIFY(keyVal.isEmpty());
        QCOMPARE(registry.openKeys, 0); // a key that was opened is closed again
    }

    // --- StartSysInfo: the tool's own entry, the folder entry, neither ---

    void startSysInfoTakesTheFirstRoadThatWorks_data()
    {
        QTest::addColumn<QByteArray>("toolPath"); // PATH under the first key; null: no key
        QTest::addColumn<QByteArray>("folder");   // MSINFO under the second key; null: no key
        QTest::addColumn<bool>("toolFileExists"); // <folder>\MSINFO32.EXE is a file
        QTest::addColumn<bool>("startFails");
        QTest::addColumn<QStringList>("started"); // {folder} stands for the folder entry
        QTest::addColumn<bool>("unavailable");

        // A path whose folder does not exist: the first key's entry is handed to the launcher as
        // it is, without checking that a file is there.
        const QByteArray tool = "C:\\No Such Folder\\msinfo32.exe";
        QTest::newRow("first key: started unchanged, file not looked for")
            << tool << QByteArray("folder") << true << false << QStringList{QString::fromLatin1(tool)} << false;
        // When the first key's tool fails to start, the folder entry is not tried, although it
        // would have worked.
        QTest::newRow("first key, start fails: no second try")
            << tool << QByteArray("folder") << true << true << QStringList{QString::fromLatin1(tool)} << true;
        QTest::newRow("second key with the file") << QByteArray() << QByteArray("folder") << true << false
                                                  << QStringList{QStringLiteral("{folder}\\MSINFO32.EXE")} << false;
        // The trailing backslash is not trimmed: another one is appended, so the started path
        // holds two in a row.
        QTest::newRow("second key, folder ending in a backslash gets another")
            << QByteArray() << QByteArray("folder\\") << true << false
            << QStringList{QStringLiteral("{folder}\\MSINFO32.EXE")} << false;
        // The folder entry alone is not enough: without the file nothing is started and the
        // message is shown.
        QTest::newRow("second key without the file")
            << QByteArray() << QByteArray("folder") << false << false << QStringList{} << true;
        QTest::newRow("second key, start fails") << QByteArray() << QByteArray("folder") << true << true
                                                 << QStringList{QStringLiteral("{folder}\\MSINFO32.EXE")} << true;
        QTest::newRow("neither key") << QByteArray() << QByteArray() << false << false << QStringList{} << true;
    }
    void startSysInfoTakesTheFirstRoadThatWorks()
    {
        QFETCH(QByteArray, toolPath);
        QFETCH(QByteArray, folder);
        QFETCH(bool, toolFileExists);
        QFETCH(bool, startFails);
        QFETCH(QStringList, started);
        QFETCH(bool, unavailable);

        FakePlatform fakes;
        // The same text is stored in the registry and substituted for {folder} in the expected
        // list, so the launcher's list can be compared directly.
        const QString folderPath = m_program->bank.folder() + QLatin1Char('/') + QString::fromLatin1(folder);
        // A null toolPath, not merely an empty one, means the key is left out entirely, so opening
        // it fails.
        if (!toolPath.isNull())
            fakes.registry.keys[kToolKey]["PATH"] = {Registry::kString, toolPath + '\0'};
        if (!folder.isNull())
            fakes.registry.keys[kLocationKey]["MSINFO"] = {Registry::kString, folderPath.toLocal8Bit() + '\0'};
        if (toolFileExists) {
            // Only the file's existence matters; it is created empty.
            QFile file(folderPath + QStringLiteral("\\MSINFO32.EXE"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        fakes.launcher.fail = startFails;

        // No parent widget is given; the three fakes stand in for the registry, the launcher and
        // the prompts.
        sysinfo::startSysInfo(fakes.registry, fakes.launcher, fakes.prompts, nullptr);

        started.replaceInStrings(QStringLiteral("{folder}"), folderPath);
        QCOMPARE(fakes.launcher.started, started);
        // Exactly one prompt, with the unavailable text, on failure; no prompt at all when the
        // tool starts.
        QCOMPARE(fakes.prompts.texts(), unavailable ? QStringList{kUnavailable} : QStringList{});
        if (unavailable) {
            const FakePrompts::Shown &shown = fakes.prompts.shown().first();
            QCOMPARE(shown.kind, FakePrompts::Shown::Message);
            QCOMPARE(shown.icon, Prompts::Icon::None);
            QVERIFY(shown.title.isEmpty()); // the application title
        }
        // Every road, failing or not, must close each key it opened.
        QCOMPARE(fakes.registry.openKeys, 0);
    }

#ifndef Q_OS_WIN
    // Without a registry, the first key names an installed information program.
    void systemRegistryNamesAnInstalledTool()
    {
        // An empty temporary folder becomes the whole PATH, so at first no tool can be found.
        QTemporaryDir bin;
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit());
        SystemRegistry registry;
        QString keyVal;
        const bool noneFound = sysinfo::getKeyValue(registry, Registry::kLocalMachine, QString::fromLatin1(kToolKey),
                                                    QStringLiteral("PATH"), keyVal);

        // Once an executable with this name is in the PATH folder, the first key's PATH value
        // resolves to its full path.
        QFile tool(bin.path() + QStringLiteral("/kinfocenter"));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        // Made executable for its owner, as a program found through PATH is.
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        tool.close();
        const bool found = sysinfo::getKeyValue(registry, Registry::kLocalMachine, QString::fromLatin1(kToolKey),
                                                QStringLiteral("PATH"), keyVal);
        // The folder key has no counterpart without a registry and is never found.
        QString second;
        const bool secondFound = sysinfo::getKeyValue(
            registry, Registry::kLocalMachine, QString::fromLatin1(kLocationKey), QStringLiteral("MSINFO"), second);
        // PATH is restored before the checks, because a failing QVERIFY returns early and would
        // leave it changed.
        qputenv("PATH", savedPath);

        QVERIFY(!noneFound);
        QVERIFY(found);
        QCOMPARE(keyVal, tool.fileName());
        QVERIFY(!secondFound);
    }

    // A relative PATH entry (".", "bin") never finds a program of the current
    // folder, where a shared bank and whatever came with it lie.
    void systemRegistryIgnoresRelativePathEntries()
    {
        QTemporaryDir folder;
        const QString savedFolder = QDir::currentPath();
        // The current folder becomes a fresh temporary folder that holds both candidate programs.
        QDir::setCurrent(folder.path());
        QVERIFY(QDir().mkdir(QStringLiteral("bin")));
        // One executable in the current folder itself and one under bin, each reachable only
        // through a relative entry.
        for (const QString &name : {QStringLiteral("kinfocenter"), QStringLiteral("bin/kinfocenter")}) {
            QFile tool(name);
            QVERIFY(tool.open(QIODevice::WriteOnly));
            tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        const QByteArray savedPath = qgetenv("PATH");
        // The trailing colon adds an empty entry, which PATH also reads as the current folder.
        qputenv("PATH", ".:bin:");
        SystemRegistry registry;
        QString keyVal;
        const bool found = sysinfo::getKeyValue(registry, Registry::kLocalMachine, QString::fromLatin1(kToolKey),
                                                QStringLiteral("PATH"), keyVal);
        // Environment and folder are restored before the check, so a failure cannot leave them
        // changed.
        qputenv("PATH", savedPath);
        QDir::setCurrent(savedFolder);
        // keyVal is printed on failure to show which file was picked.
        QVERIFY2(!found, qPrintable(keyVal));
    }
#endif

    // --- the dialog ---

    void loadSetsCaptionTitleAndVersion()
    {
        QDialog *about = openAbout();
        QVERIFY(about);
        QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
        QVERIFY(about->isVisible());
        QCOMPARE(about->windowTitle(), QStringLiteral("About Corvantis"));
        QCOMPARE(child<QLabel>(about, QStringLiteral("lblTitle"))->text(), QStringLiteral("Corvantis"));
        QCOMPARE(child<QLabel>(about, QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 2.5.1"));
        QCOMPARE(child<QLabel>(about, QStringLiteral("lblDescription"))->text(),
                 QStringLiteral("Each Exam contains 60 questions and you have to answer in 75 minutes or less. "
                                "The Corvantis conforms with Varnex Exam Objectives.  "));
        // The ampersand makes S the access key that systemInfoStartsTheToolByItsAccessKey presses
        // with Alt.
        QCOMPARE(child<QPushButton>(about, QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));
        // Fixed and not blocking: the main window stays usable behind it.
        QVERIFY(!about->isModal());
        // Equal minimum and maximum sizes mean the box cannot be resized.
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QVERIFY(!(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(mainWindow()->isVisible());
        QVERIFY(mainWindow()->isEnabled());
    }

    // Both Enter keys press the focused OK button; Esc closes the dialog on its own.
    void enterAndEscClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void enterAndEscClose()
    {
        QFETCH(int, key);
        QDialog *about = openAbout();
        // The box must be the active window before keys are sent, or they would go to another
        // window.
        QVERIFY(QTest::qWaitForWindowActive(about));
        // OK holds the focus when the box opens, which is why Enter closes it.
        QCOMPARE(about->focusWidget(), child<QPushButton>(about, QStringLiteral("cmdOK")));
        QTest::keyClick(about->focusWidget(), Qt::Key(key));
        QVERIFY(!about->isVisible());
        QVERIFY(mainWindow()->isVisible());
        // Closing the box must not start the tool.
        QVERIFY(m_program->fakes.launcher.started.isEmpty());

        // Closed, not ended: the next opening runs the load step on the same box.
        about->setWindowTitle(QString());
        // The same pointer comes back, and the cleared caption is set again by the load step.
        QCOMPARE(openAbout(), about);
        QCOMPARE(about->windowTitle(), QStringLiteral("About Corvantis"));
    }

    void closingByTheFrameIsOk()
    {
        QDialog *about = openAbout();
        // close() stands in for the frame's close button; the box is hidden but stays registered
        // under WindowId::About.
        about->close();
        QVERIFY(!about->isVisible());
        QCOMPARE(m_program->app.windows().find(WindowId::About), about);
    }

    void systemInfoStartsTheToolByItsAccessKey()
    {
        // A value without a trailing NUL, which getKeyValue keeps whole.
        m_program->fakes.registry.keys[kToolKey]["PATH"] = {Registry::kString, "/usr/bin/hardinfo"};
        QDialog *about = openAbout();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keyClick(about, Qt::Key_S, Qt::AltModifier);
        // QTRY_COMPARE keeps polling, since the start may come after the key event has been
        // handled.
        QTRY_COMPARE(m_program->fakes.launcher.started, QStringList{QStringLiteral("/usr/bin/hardinfo")});
        QVERIFY(m_program->fakes.prompts.shown().isEmpty());
        QVERIFY(about->isVisible());
    }

    void systemInfoWithoutAToolSaysSoAndStaysOpen()
    {
        QDialog *about = openAbout();
        // The fixture's registry holds no tool keys here, so both roads fail.
        child<QPushButton>(about, QStringLiteral("cmdSysInfo"))->click();
        QCOMPARE(m_program->fakes.prompts.texts(), QStringList{kUnavailable});
        QVERIFY(m_program->fakes.launcher.started.isEmpty());
        QVERIFY(about->isVisible());
    }
};

// Creates a full QApplication, as these tests show and click real widgets.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
