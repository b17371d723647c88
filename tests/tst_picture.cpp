// The pictures a file names: read only as regular files inside the file's
// folder, and named by one rule of types, whichever format writes them.
#include "formats/Gift.h"
#include "formats/MoodleXml.h"
#include "formats/Picture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A RIFF header carrying the WEBP tag. The explicit length of 16 keeps the embedded zero bytes
// that a plain C string would cut off.
const QByteArray kWebp("RIFF\x10\0\0\0WEBPVP8 ", 16);

// Returns true only if the file opened and every byte was written. Opening WriteOnly truncates an
// existing file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestPicture : public QObject
{
    Q_OBJECT

private slots:
    // The folder "quiz" beside "secret.png"; inside it "a b.png", "images/p.png",
    // links in and out, a pipe and a folder.
    void onlyRegularFilesInsideTheFolderAreRead_data()
    {
        QTest::addColumn<QString>("name");
        // An empty fileName marks a refused row. The reason column is then a substring that the
        // error must contain.
        QTest::addColumn<QString>("fileName"); // empty: refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("a file") << "a b.png"
                                << "a b.png"
                                << "";
        QTest::newRow("percent-encoded") << "a%20b.png"
                                         << "a b.png"
                                         << "";
        QTest::newRow("in a subfolder") << "images/p.png"
                                        << "p.png"
                                        << "";
        // The link's target lies inside the folder. The name returned is the link's own name, and
        // the bytes are the target's.
        QTest::newRow("a link that stays inside") << "link-in.png"
                                                  << "link-in.png"
                                                  << "";
        QTest::newRow("leaving the folder") << "../secret.png"
                                            << ""
                                            << "outside";
        QTest::newRow("an absolute path") << "@/secret.png"
                                          << ""
                                          << "absolute";
        QTest::newRow("a link out") << "link-out.png"
                                    << ""
                                    << "outside";
        QTest::newRow("a pipe") << "pipe.png"
                                << ""
                                << "not a regular file";
        QTest::newRow("a folder") << "images"
                                  << ""
                                  << "not a regular file";
        QTest::newRow("missing") << "gone.png"
                                 << ""
                                 << "no such file";
    }
    void onlyRegularFilesInsideTheFolderAreRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QFETCH(QString, reason);
        // Each data row gets its own temporary tree, which is removed when root goes out of scope.
        QTemporaryDir root;
        const QDir dir(root.path());
        QVERIFY(dir.mkpath(QStringLiteral("quiz/images")));
        const QString quiz = dir.filePath(QStringLiteral("quiz"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("secret.png")), "secret"));
        QVERIFY(writeFile(quiz + QStringLiteral("/a b.png"), "picture"));
        QVERIFY(writeFile(quiz + QStringLiteral("/images/p.png"), "picture"));
        // QFile::link makes symbolic links. link-in resolves inside quiz, while link-out resolves
        // to secret.png one level above it.
        QVERIFY(QFile::link(quiz + QStringLiteral("/a b.png"), quiz + QStringLiteral("/link-in.png")));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("secret.png")), quiz + QStringLiteral("/link-out.png")));
        // A named pipe with the picture suffix. Opening a FIFO for reading waits for a writer, so
        // it has to be refused as not a regular file.
        QCOMPARE(::mkfifo(QFile::encodeName(quiz + QStringLiteral("/pipe.png")).constData(), 0600), 0);

        // QString::replace changes name in place, and only rows containing '@' are affected.
        const Result<formats::Picture> picture = formats::readPicture(quiz, name.replace(u'@', root.path()));
        if (fileName.isEmpty()) {
            QVERIFY(!picture);
            QVERIFY2(picture.error().contains(reason), qPrintable(picture.error()));
        } else {
            QVERIFY2(picture, qPrintable(picture.error()));
            // Both readable pictures hold the text "picture", so a link-in row that read
            // secret.png instead would fail this check.
            QCOMPARE(picture->bytes, QByteArray("picture"));
            // The returned fileName is the last path component with percent-encoding decoded. For
            // example, "images/p.png" gives "p.png" and "a%20b.png" gives "a b.png".
            QCOMPARE(picture->fileName, fileName);
        }
    }

    // What every format takes as a picture it names: a file inside the folder
    // that is a picture; a web address is not read, a missing file is a fault.
    void aNamedPictureIsTakenOnlyAsAPicture_data()
    {
        QTest::addColumn<QString>("name");
        // An empty refusal means the name is taken. Otherwise the refusal must start with the
        // given text.
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::addColumn<bool>("missing");
        QTest::newRow("a picture") << "net.png"
                                   << "" << false;
        QTest::newRow("Moodle's ?time=") << "net.png?time=1700000000"
                                         << "" << false;
        // "chart" has no suffix but holds PNG bytes, and it is taken.
        QTest::newRow("a picture without a type") << "chart"
                                                  << "" << false;
        QTest::newRow("a web address") << "https://example.org/net.png"
                                       << "is not read: it is a web address" << false;
        // A data URI is refused the same way as a web address: nothing is read.
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo="
                              << "is not read: it is a web address" << false;
        QTest::newRow("a sound") << "sound.mp3"
                                 << "is not read: it is not a picture" << false;
        // The .png name is not enough: a file with no bytes is refused as not a picture.
        QTest::newRow("an empty file") << "empty.png"
                                       << "is not read: it is not a picture" << false;
        // net.png also exists one level up, so this row is refused as outside rather than as
        // missing.
        QTest::newRow("out of the folder") << "../net.png"
                                           << "is not read: it lies outside the folder" << false;
        // Only a missing file sets missing, which lets a caller tell a fault apart from a
        // deliberate refusal.
        QTest::newRow("missing") << "gone.png"
                                 << "is not read: there is no such file" << true;
    }
    void aNamedPictureIsTakenOnlyAsAPicture()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        QFETCH(bool, missing);
        QTemporaryDir root;
        const QDir dir(root.path());
        QVERIFY(dir.mkpath(QStringLiteral("quiz")));
        // The 8-byte PNG signature, written to every file that is meant to count as a picture.
        const QByteArray png("\x89PNG\r\n\x1A\n", 8);
        QVERIFY(writeFile(dir.filePath(QStringLiteral("net.png")), png));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("quiz/net.png")), png));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("quiz/chart")), png));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("quiz/sound.mp3")), "ID3\3"));
        QVERIFY(writeFile(dir.filePath(QStringLiteral("quiz/empty.png")), QByteArray()));

        const formats::Offer offer = formats::namedPicture(dir.filePath(QStringLiteral("quiz")), name);
        // offer.name echoes the name exactly as given, query part included.
        QCOMPARE(offer.name, name);
        // startsWith is used because a refusal may carry more text after the checked words.
        QVERIFY2(refusal.isEmpty() ? offer.refusal.isEmpty() : offer.refusal.startsWith(refusal),
                 qPrintable(offer.refusal));
        QCOMPARE(offer.missing, missing);
        // The picture bytes are only compared when the name was taken.
        if (refusal.isEmpty())
            QCOMPARE(offer.picture.bytes, png);
    }

    void theTypeComesFromTheNameElseTheBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("extension");
        // The name's suffix wins over the bytes: JPEG bytes named .PNG give "png", lower-cased.
        QTest::newRow("the name's own, in lower case") << "Chart.PNG" << QByteArray("\xFF\xD8\xFF") << "png";
        QTest::newRow("an unnamed WebP") << "" << kWebp << "webp";
        QTest::newRow("a name without a type") << "chart" << QByteArray("\xFF\xD8\xFF\xE0") << "jpg";
        // A suffix that is not a plain one is ignored, and the bytes decide: GIF89a gives "gif".
        QTest::newRow("a type that is no plain one") << "chart.p-n-g" << QByteArray("GIF89a") << "gif";
        QTest::newRow("an SVG") << "" << QByteArray("<?xml version=\"1.0\"?><svg>") << "svg";
        // Bytes matching no known type fall back to "png".
        QTest::newRow("unknown bytes") << "" << QByteArray("????") << "png";
    }
    void theTypeComesFromTheNameElseTheBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, extension);
        QCOMPARE(formats::pictureExtension(name, bytes), extension);
    }

    // An unnamed WebP leaves each writer under the same type.
    void everyWriterNamesAnUnnamedWebpTheSame()
    {
        // The question carries picture bytes but no picture name, so each writer must choose the
        // suffix itself from the bytes.
        formats::Question question;
        question.text = QStringLiteral("What does it show?");
        question.choices = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        question.right = QList<bool>{true, false};
        question.picture = kWebp;

        // Round trip through the XML writer and parser in memory; the name read back must end in
        // webp.
        const Result<formats::Parsed> moodle = formats::parseMoodleXml(formats::writeMoodleXml({question}));
        QVERIFY2(moodle, qPrintable(moodle.error()));
        QCOMPARE(QFileInfo(moodle->questions.value(0).pictureName).suffix(), QStringLiteral("webp"));

        QTemporaryDir folder;
        // The GIFT writer is given a folder. parseGift reads the picture back from the same
        // folder, so both the suffix and the bytes can be compared.
        const Result<QByteArray> gift = formats::writeGift({question}, folder.path());
        QVERIFY2(gift, qPrintable(gift.error()));
        const Result<formats::Parsed> back = formats::parseGift(*gift, folder.path());
        QVERIFY2(back, qPrintable(back.error()));
        QCOMPARE(QFileInfo(back->questions.value(0).pictureName).suffix(), QStringLiteral("webp"));
        QCOMPARE(back->questions.value(0).picture, kWebp);
    }
};

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
