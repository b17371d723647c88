#include "core/db/BankSchema.h"
#include "core/platform/BankFolder.h"
#include "core/platform/Clock.h"
#include "core/platform/RoomSetting.h"
#include "core/platform/SystemRegistry.h"
#include "gui/app/Application.h"
#include "gui/platform/EndSignals.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Printer.h"
#include "gui/platform/ProgramEnd.h"
#include "gui/platform/QtLauncher.h"
#include "gui/platform/QtPrompts.h"
#include "gui/room/RoomLink.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSessionManager>
#include <QStandardPaths>

#include <cstdio>

namespace {

// The folder of the question bank, as the command line, the current folder
// and the user's data folder give it.
QString userDataFolder()
{
#ifdef Q_OS_UNIX
    return bankfolder::userDataFolder(bankfolder::currentHome(), QCoreApplication::applicationName());
#else
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#endif
}

bankfolder::Choice findBankFolder(const QCommandLineParser &parser)
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    bankfolder::Places places;
    places.commandLineFolder = parser.positionalArguments().value(0);
    places.currentFolder = QDir::currentPath();
    places.dataFolder = userDataFolder();
    // Installed beside bin/ under share/, or the sample bank of a build tree.
    places.sampleFolders = {QDir(programFolder).filePath(QStringLiteral("../share/corvantis/bank")),
                            QDir(programFolder).filePath(QStringLiteral("../bank"))};
    return bankfolder::choose(places);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication::setApplicationName(QStringLiteral("Corvantis"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANTIS_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("example.corvantis.Corvantis"));

    // Read before any window system is needed, so --help and --version work without a display.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Practice exams for the Varnex certification, exam 318-740.\n"
                       "The question bank varnex09.mdb is taken from FOLDER when given, else from the\n"
                       "current folder when it holds one, else from the user's data folder, which is\n"
                       "filled with the sample bank at the first start. With --room (or a room joined\n"
                       "before, unless FOLDER is given) the bank is the training room's."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption roomOption(QStringLiteral("room"),
                                        QStringLiteral("Join the training room at URL (a PostgreSQL address)."),
                                        QStringLiteral("URL"));
    parser.addOption(roomOption);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("The folder of the question bank."),
                                 QStringLiteral("[FOLDER]"));
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (!parser.parse(arguments)) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("varnex_pro"));
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QApplication::applicationName()),
                    qPrintable(QApplication::applicationVersion()));
        return 0;
    }

    QApplication qtApp(argc, argv);
    // The program ends only through the main window's Exit.
    QApplication::setQuitOnLastWindowClosed(false);

    QtPrompts prompts;
    // A training room's bank is its cache in the user's data folder.
    const QString roomAddress = parser.isSet(roomOption)                 ? parser.value(roomOption)
                                : parser.positionalArguments().isEmpty() ? roomsetting::remembered()
                                                                         : QString();
    std::unique_ptr<RoomLink> room =
        roomAddress.isEmpty() ? nullptr : RoomLink::join(prompts, roomAddress, userDataFolder());
    const bankfolder::Choice bank = room ? bankfolder::Choice{room->cacheFolder(), {}} : findBankFolder(parser);
    // Exhibit pictures are named relative to the bank's folder.
    QDir::setCurrent(bank.folder);

    QtProgramEnd programEnd;
    QtPrinter printer;
    SystemClock clock;
    QtLauncher launcher;
    SystemRegistry registry;
    Platform platform{prompts, programEnd, printer, clock, launcher, registry};

    Application corvantis(platform, QDir(bank.folder).filePath(QString::fromLatin1(bank::kDatabaseFileName)),
                          UserSettings::userStore());
    // A logout, a shutdown or a kill asks for an end: the marks of the
    // question on screen and the exam's progress are stored, the bank closed.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::endRequested, [&corvantis] { corvantis.endInOrder(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest,
                     [&corvantis](QSessionManager &) { corvantis.endInOrder(); });
    corvantis.start();
    if (room)
        corvantis.useRoom(std::move(room));
    if (programEnd.hasEnded())
        return 0; // a signal came while the start asked something
    if (!bank.problem.isEmpty())
        platform.prompts.message(nullptr, bank.problem, Prompts::Icon::Warning);
    return QApplication::exec();
}
