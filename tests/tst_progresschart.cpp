// The Progress window's chart on a screen scaled to 200 %: its plot area
// keeps a readable size and every point's marker is drawn whole inside it,
// the first and last attempts and full and zero scores too; in high contrast
// it is black with white texts.
#include "gui/kit/AppStyle.h"
#include "gui/results/ProgressWindow.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QTest>

// Two checks run in one process scaled to 200 % by main: the chart's plot area and point markers
// at every data size, then the chart's colours in high contrast.
class TestProgressChart : public QObject
{
    Q_OBJECT

private:
    // Returns count attempts, newest first, with three exams per attempt, so count 5 yields 15
    // rows. The oldest (n = 1) scores 1000 and the newest (n = count) scores 0; for count 1 the
    // first case wins and the score is 1000. Any other n scores 400 + (37·n mod 600), so n = 2
    // gives 474, within 400..999. From n = 28 on, the day n % 28 + 1 wraps back to 1, so with many
    // attempts the dates repeat.
    static QList<Attempt> attempts(int count)
    {
        QList<Attempt> newestFirst;
        for (int n = count; n >= 1; --n) {
            const int score = n == 1 ? 1000 : (n == count ? 0 : 400 + 37 * n % 600);
            for (int exam = 1; exam <= 3; ++exam)
                newestFirst << Attempt{.exam = exam,
                                       .candidate = QStringLiteral("Ada"),
                                       .started = QDateTime(QDate(2026, 3, n % 28 + 1), QTime(9, 0)),
                                       .ended = QDateTime(QDate(2026, 3, n % 28 + 1), QTime(10, 0)),
                                       .secondsUsed = 3600,
                                       .questions = 60,
                                       .score = score,
                                       .passed = score >= 700,
                                       .damage = {},
                                       .options = {}};
        }
        return newestFirst;
    }

private slots:
    // One, a few and many attempts test the single-point chart, a short series and a crowded axis.
    void thePlotAreaAndEveryPointStayWhole_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one attempt") << 1;
        QTest::newRow("a few") << 5;
        QTest::newRow("many") << 30;
    }

    void thePlotAreaAndEveryPointStayWhole()
    {
        QFETCH(int, count);
        // Fails at once if QT_SCALE_FACTOR did not take effect, since the sizes checked below are
        // meant for the scaled screen.
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        ProgressWindow window(attempts(count));
        window.resize(1024 / 2, 768 / 2); // the whole screen, in the scaled pixels
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *view = window.findChild<QChartView *>(QStringLiteral("chtScores"));
        QVERIFY(view);
        QChart *chart = view->chart();
        // The plot area and mapToPosition share the chart's coordinates, so the two can be
        // compared directly.
        const QRectF plot = chart->plotArea();
        QVERIFY2(plot.width() >= 120 && plot.height() >= 60,
                 qPrintable(QStringLiteral("plot area %1x%2").arg(plot.width()).arg(plot.height())));
        for (QAbstractSeries *abstract : chart->series()) {
            auto *series = qobject_cast<QLineSeries *>(abstract);
            // A series whose points are not shown draws no markers, so it has nothing to fit.
            if (!series->pointsVisible())
                continue;
            // Shrinking the plot by half a marker on each side means that if a point's centre is
            // inside, its whole marker is inside.
            const qreal half = series->markerSize() / 2;
            for (const QPointF &point : series->points()) {
                const QPointF at = chart->mapToPosition(point, series);
                QVERIFY2(plot.adjusted(half, half, -half, -half).contains(at),
                         qPrintable(QStringLiteral("%1 (%2, %3) at %4,%5 in %6,%7 %8x%9")
                                        .arg(series->name())
                                        .arg(point.x())
                                        .arg(point.y())
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(plot.x())
                                        .arg(plot.y())
                                        .arg(plot.width())
                                        .arg(plot.height())));
            }
        }
    }

    // Black behind white texts, as every window in high contrast.
    void inHighContrastTheChartIsBlackWithWhiteTexts()
    {
        // High contrast is set only while the window is built and is switched off before the
        // checks, so the colours must be fixed at construction and the setting doesn't carry into
        // other tests.
        appstyle::setHighContrast(true);
        ProgressWindow window(attempts(3));
        appstyle::setHighContrast(false);
        QChart *chart = window.findChild<QChartView *>(QStringLiteral("chtScores"))->chart();
        QCOMPARE(chart->backgroundBrush().color(), QColor(Qt::black));
        QCOMPARE(chart->legend()->labelColor(), QColor(Qt::white));
        // Every axis must have white labels and a white title.
        for (const QAbstractAxis *axis : chart->axes()) {
            QCOMPARE(axis->labelsColor(), QColor(Qt::white));
            QCOMPARE(axis->titleBrush().color(), QColor(Qt::white));
        }
    }
};

int main(int argc, char *argv[])
{
    // The scale factor has to be in the environment before QApplication exists, which is why this
    // file has its own main.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestProgressChart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_progresschart.moc"
