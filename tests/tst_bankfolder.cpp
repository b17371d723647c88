// Where the program finds its bank: the command line, then the current
// folder, then the user's data folder, filled once from the sample bank.
#include "core/platform/BankFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates or truncates the file. A failed QVERIFY here returns from this helper only; the test is
// marked failed but the caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unopenable file reads as "(missing)" rather than as empty bytes, so a failed comparison
// prints something readable and never matches real content.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestBankFolder : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() before each test function; replacing the old QTemporaryDir deletes it and
    // the tree it made, so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_root;
    // Used both to create files and to build expected values, so paths on both sides of a
    // comparison are joined the same way.
    QString path(const QString &name) const { return QDir(m_root->path()).filePath(name); }

    // current/ (no bank), sample/ (bank and two pictures), data/ (not made yet).
    bankfolder::Places places()
    {
        // The first entry is empty, so by default no command-line folder is given. The sample list
        // starts with a folder that is never created, so the fill test also shows that an absent
        // sample folder is passed over for the next one.
        return {QString(),
                path(QStringLiteral("current")),
                path(QStringLiteral("data")),
                {path(QStringLiteral("missing-sample")), path(QStringLiteral("sample"))}};
    }

private slots:
    // Each test starts from the same tree: current/ without a bank, sample/ holding a bank and two
    // pictures, and no data/ folder.
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QDir root(m_root->path());
        QVERIFY(root.mkpath(QStringLiteral("current")));
        QVERIFY(root.mkpath(QStringLiteral("sample")));
        writeFile(path(QStringLiteral("sample/varnex09.mdb")), "the sample bank");
        writeFile(path(QStringLiteral("sample/e1.png")), "picture 1");
        writeFile(path(QStringLiteral("sample/e2.png")), "picture 2");
        // The sample bank is made read-only, as an installed copy would be; the fill test then
        // requires the copy in data/ to be writable, so permissions must not be carried over as
        // they are.
        QFile::setPermissions(path(QStringLiteral("sample/varnex09.mdb")),
                              QFileDevice::ReadOwner | QFileDevice::ReadOther);
    }

    // The current folder holds a bank and the command-line folder does not exist, yet the
    // command-line folder is returned without a problem, and data/ is never created, so no later
    // step ran.
    void aFolderOnTheCommandLineWinsEvenWithoutABank()
    {
        bankfolder::Places where = places();
        writeFile(path(QStringLiteral("current/varnex09.mdb")), "a bank here");
        where.commandLineFolder = path(QStringLiteral("nowhere"));
        const bankfolder::Choice choice = bankfolder::choose(where);
        QCOMPARE(choice.folder, path(QStringLiteral("nowhere")));
        QVERIFY(choice.problem.isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("data"))));
    }

    // A bank in the current folder wins over the data folder, and data/ is not created or filled.
    void aBankInTheCurrentFolderIsUsedAsItIs()
    {
        writeFile(path(QStringLiteral("current/varnex09.mdb")), "a bank here");
        const bankfolder::Choice choice = bankfolder::choose(places());
        QCOMPARE(choice.folder, path(QStringLiteral("current")));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("data"))));
    }

    // First call: data/ is made and receives every file of the sample folder. Second call, after
    // the user changed the bank and a picture: both changes survive and the sample stays as it
    // was, so a file already present is never copied over.
    void theDataFolderIsFilledOnceAndTheUsersBankKept()
    {
        const bankfolder::Choice first = bankfolder::choose(places());
        QCOMPARE(first.folder, path(QStringLiteral("data")));
        QVERIFY2(first.problem.isEmpty(), qPrintable(first.problem));
        QCOMPARE(readFile(path(QStringLiteral("data/varnex09.mdb"))), QByteArray("the sample bank"));
        QCOMPARE(readFile(path(QStringLiteral("data/e2.png"))), QByteArray("picture 2"));
        // Exactly the three sample files, sorted by name; nothing else is copied in or left
        // behind.
        QCOMPARE(QDir(path(QStringLiteral("data"))).entryList(QDir::Files),
                 QStringList({"e1.png", "e2.png", "varnex09.mdb"}));
        // The installed copy is read-only; the user's copy must take marks.
        QVERIFY(QFileInfo(path(QStringLiteral("data/varnex09.mdb"))).isWritable());

        writeFile(path(QStringLiteral("data/varnex09.mdb")), "the user's marks");
        writeFile(path(QStringLiteral("data/e1.png")), "the user's picture");
        const bankfolder::Choice again = bankfolder::choose(places());
        QCOMPARE(again.folder, path(QStringLiteral("data")));
        QCOMPARE(readFile(path(QStringLiteral("data/varnex09.mdb"))), QByteArray("the user's marks"));
        QCOMPARE(readFile(path(QStringLiteral("data/e1.png"))), QByteArray("the user's picture"));
        QCOMPARE(readFile(path(QStringLiteral("sample/varnex09.mdb"))), QByteArray("the sample bank"));
    }

    // a-file is a plain file, so no folder can be made below it. The chosen path is still
    // reported, with a problem naming it in native separators, and the plain file keeps its
    // content.
    void aDataFolderThatCannotBeMadeIsNamedAndNothingIsCopied()
    {
        writeFile(path(QStringLiteral("a-file")), "not a folder");
        bankfolder::Places where = places();
        where.dataFolder = path(QStringLiteral("a-file/data"));
        const bankfolder::Choice choice = bankfolder::choose(where);
        QCOMPARE(choice.folder, path(QStringLiteral("a-file/data")));
        QVERIFY2(choice.problem.contains(QDir::toNativeSeparators(path(QStringLiteral("a-file/data")))),
                 qPrintable(choice.problem));
        QCOMPARE(readFile(path(QStringLiteral("a-file"))), QByteArray("not a folder"));
    }

    // With no sample folder at all the data folder is still chosen, without a problem, and no bank
    // appears in it.
    void withoutASampleTheDataFolderStaysAsItIs()
    {
        bankfolder::Places where = places();
        where.sampleFolders = {path(QStringLiteral("missing-sample"))};
        const bankfolder::Choice choice = bankfolder::choose(where);
        QCOMPARE(choice.folder, path(QStringLiteral("data")));
        QVERIFY(choice.problem.isEmpty());
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("data/varnex09.mdb"))));
    }

    // An empty column stands for an unset variable. A relative XDG_DATA_HOME is ignored, as the
    // XDG base directory rules require absolute paths; an unset or relative HOME falls back to the
    // third value, the account's home. Example: XDG_DATA_HOME "/data/ann" gives that folder plus
    // the program's name.
    void theDataFolderFollowsTheXdgRules_data()
    {
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected");
        QTest::newRow("HOME") << ""
                              << "/home/ann"
                              << "/home/ann/.local/share/Corvantis";
        QTest::newRow("XDG_DATA_HOME") << "/data/ann"
                                       << "/home/ann"
                                       << "/data/ann/Corvantis";
        QTest::newRow("relative XDG_DATA_HOME ignored") << "data"
                                                        << "/home/ann"
                                                        << "/home/ann/.local/share/Corvantis";
        QTest::newRow("HOME unset: the account's home") << ""
                                                        << ""
                                                        << "/srv/ann/.local/share/Corvantis";
        QTest::newRow("relative HOME: the account's home") << ""
                                                           << "ann"
                                                           << "/srv/ann/.local/share/Corvantis";
    }
    void theDataFolderFollowsTheXdgRules()
    {
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);
        // The three values are XDG_DATA_HOME, HOME and the account's home, in that order, as the
        // rows name them.
        const bankfolder::Home where{xdgDataHome, home, QStringLiteral("/srv/ann")};
        QCOMPARE(bankfolder::userDataFolder(where, QStringLiteral("Corvantis")), expected);
    }

    // With every home value empty, no folder is returned rather than a ".local/share" path under
    // the root. choose() given an empty data folder then falls back to the current folder,
    // although it has no bank, and names HOME in its problem.
    void withNoHomeAtAllNothingIsWrittenAtTheRoot()
    {
        QCOMPARE(bankfolder::userDataFolder({}, QStringLiteral("Corvantis")), QString());
        bankfolder::Places where = places();
        where.dataFolder.clear();
        const bankfolder::Choice choice = bankfolder::choose(where);
        QCOMPARE(choice.folder, path(QStringLiteral("current")));
        QVERIFY2(choice.problem.contains(QStringLiteral("HOME")), qPrintable(choice.problem));
    }
};

// No GUI application object is needed to find folders or copy files.
QTEST_GUILESS_MAIN(TestBankFolder)
#include "tst_bankfolder.moc"
