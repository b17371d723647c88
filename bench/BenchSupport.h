#pragma once

// What the benchmarks share: banks of any size made from the sample bank, a
// series of timings with its median, a step timed until its window has laid
// out and painted, memory figures of this process, and child processes timed
// with their peak memory.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace bench {

struct Series {
    QString name;
    double goalMs = 0; // 0: no goal
    QList<double> ms;

    double median() const;
    void print() const;
};

// Runs the step, then processes events until the window that window() gives
// after the step has painted (and nothing is left to process); the time in ms.
// Without a window (nullptr) it times the step and the events it leaves.
double timedUntilPainted(const std::function<void()> &step, const std::function<QWidget *()> &window);

// Resident and peak resident memory of this process, in MiB.
double residentMiB();
double peakResidentMiB();
// "resident 37.1 MiB (private 9.8 MiB, files and libraries 27.3 MiB)".
QString memoryLine();

// A bank folder made from the sample bank folder (the bank file and its
// pictures): with questions > 0 every exam holds that many generated questions
// (every seventh with one of the sample's pictures), all marks clear.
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
