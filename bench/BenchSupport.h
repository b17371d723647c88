#pragma once

// What the benchmarks share: banks of generated questions, a series of
// timings of steps each timed until its window has laid out and painted, the
// buttons of the program's windows, memory figures of this process, and child
// processes timed with their peak memory.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Application;
class QAbstractButton;
class QWidget;
enum class WindowId;

namespace bench {

// Wall-clock times of a step, and the processor time of this process beside
// them: on a machine shared with other work the two differ, and the latter is
// what the program itself spent.
struct Series {
    QString name;
    double goalMs = 0; // 0: no goal
    QList<double> ms = {};
    QList<double> processorMs = {};

    // Runs the step, then processes events until the window that window()
    // gives after the step has painted (and nothing is left to process), and
    // adds its times. Without a window (none, or nullptr) it times the step
    // and the events it leaves.
    void time(const std::function<void()> &step, const std::function<QWidget *()> &window = {});
    double median() const;
    void print() const;
};

// The button of that name in the program's window, which must be on screen.
QAbstractButton *button(Application &app, WindowId window, const char *name);

// Resident and peak resident memory of this process, in MiB.
double residentMiB();
double peakResidentMiB();
// "resident 37.1 MiB (private 9.8 MiB, files and libraries 27.3 MiB)".
QString memoryLine();
// The pages of this process no other process shares (Private_Clean and
// Private_Dirty of /proc/self/smaps_rollup), in MiB.
double privateMiB();

// Generated questions of a bank: IDs 1..count in the exam's answer key and
// the same rows, all marks clear, in its answer sheet; odd IDs single-answer,
// even IDs multiple-answer. Each text is its label ("Question 7 of exam 1: ",
// "Choice 2 of 7", "Explanation of 7: ") and the text given for its kind.
struct BankQuestions {
    int count = 0;
    QString question = {};
    QString choice = {};
    QString explanation = {};
    QStringList pictures = {}; // every seventh question names one of them, in turn; none: no exhibits
    // Instead of the texts above: the texts of the exam's own questions, in
    // turn, each after its label, so that a generated bank shows what the
    // bank it was made from shows and differs from it only in its size.
    bool ownTexts = false;
};

// Replaces the questions of exam n in the bank file with these, and empties the draw.
void makeQuestions(const QString &bankFile, int exam, const BankQuestions &questions);

// A bank folder made from the sample bank folder (the bank file and its
// pictures): with questions > 0 every exam holds that many generated questions
// with the sample's texts in turn (every seventh with one of the sample's
// pictures), all marks clear.
void makeBankFolder(const QString &sampleFolder, const QString &folder, int questions);

struct ChildRun {
    int exitCode = -1;
    double seconds = 0;
    double cpuSeconds = 0; // user and system: what the run cost apart from waiting for other programs
    double peakMiB = 0;
};
// Runs a program with its arguments (its output goes to ours) and waits for it.
ChildRun runChild(const QString &program, const QStringList &arguments);

} // namespace bench
