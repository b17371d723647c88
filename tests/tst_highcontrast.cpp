// High contrast: the Exam Options' setting turns every window open black with
// white text and a yellow focus frame at once, and back; it is kept for the
// user and shown from the start. Every contrast is measured with the WCAG
// relative luminance and must reach 7:1.
#include "core/platform/UserSettings.h"
#include "gui/kit/AppStyle.h"
#include "support/ProgramFixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cmath>

namespace {

// WCAG relative luminance: each sRGB channel is scaled to 0..1, linearised, and weighted. White
// gives 1.0 and black gives 0.0.
double luminance(const QColor &colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

// The ratio runs from 1 to 21 whatever the argument order, because the lighter value always goes
// on top. For example, white on black is (1.0 + 0.05) / (0.0 + 0.05) = 21.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every control of a window shown: its text on its background, and the focus
// frame on the window; the first pair under 7:1, or nothing.
QString lowContrastIn(QWidget *window)
{
    // The window itself is prepended so its own palette is checked as well.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    // The focus frame is measured against the window's background, not the widget's own.
    const QColor background = window->palette().color(QPalette::Window);
    // Returns an empty string on a pass. Otherwise it returns the object name, what was checked,
    // both colours by name, and the ratio to one decimal place.
    const auto check = [](const QWidget *widget, const char *what, const QColor &front, const QColor &back) {
        const double ratio = contrast(front, back);
        return ratio >= 7.0 ? QString()
                            : QStringLiteral("%1 %2: %3 on %4 is %5:1")
                                  .arg(widget->objectName(), QString::fromLatin1(what), front.name(), back.name())
                                  .arg(ratio, 0, 'f', 1);
    };
    for (const QWidget *widget : std::as_const(widgets)) {
        // isVisibleTo skips controls that would stay hidden while the window is shown. The window
        // itself is always checked.
        if (!widget->isVisibleTo(window) && widget != window)
            continue;
        const QPalette &palette = widget->palette();
        // Every control gets the window-text and focus-frame checks. Text boxes, line edits and
        // item views also check Text on Base, and buttons check ButtonText on Button.
        QStringList faults{check(widget, "text", palette.color(QPalette::WindowText), palette.color(QPalette::Window)),
                           check(widget, "focus frame", appstyle::focusColour(palette), background)};
        if (qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QLineEdit *>(widget)
            || qobject_cast<const QAbstractItemView *>(widget))
            faults << check(widget, "box text", palette.color(QPalette::Text), palette.color(QPalette::Base));
        if (qobject_cast<const QPushButton *>(widget))
            faults << check(widget, "button", palette.color(QPalette::ButtonText), palette.color(QPalette::Button));
        // Passing checks leave empty strings, which are removed here. The first control with any
        // fault stops the search and reports all of that control's faults together.
        faults.removeAll(QString());
        if (!faults.isEmpty())
            return faults.join(QStringLiteral("; "));
    }
    return {};
}

} // namespace

class TestHighContrast : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ProgramFixture> m_program;

    // The setting is changed only through the Options window and its OK button, as a user changes
    // it.
    void chooseInOptions(bool on)
    {
        m_program->control<QAction>(WindowId::Main, QStringLiteral("mnuExamOptions"))->trigger();
        m_program->control<QCheckBox>(WindowId::Options, QStringLiteral("chkHighContrast"))->setChecked(on);
        m_program->click(WindowId::Options, QStringLiteral("cmdOK"));
    }

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        // aKeptSettingShowsFromTheStart resets the fixture itself, so cleanup may find no program.
        if (m_program)
            QVERIFY2(m_program->unexpectedPrompts().isEmpty(), qPrintable(m_program->unexpectedPrompts()));
        m_program.reset();
    }

    void thePaletteReachesSevenToOne_data()
    {
        QTest::addColumn<QPalette::ColorGroup>("group");
        QTest::addColumn<QPalette::ColorRole>("front");
        QTest::addColumn<QPalette::ColorRole>("back");
        QTest::newRow("window text") << QPalette::Active << QPalette::WindowText << QPalette::Window;
        QTest::newRow("box text") << QPalette::Active << QPalette::Text << QPalette::Base;
        QTest::newRow("button text") << QPalette::Active << QPalette::ButtonText << QPalette::Button;
        QTest::newRow("selected text") << QPalette::Active << QPalette::HighlightedText << QPalette::Highlight;
        QTest::newRow("link") << QPalette::Active << QPalette::Link << QPalette::Base;
        QTest::newRow("disabled text") << QPalette::Disabled << QPalette::Text << QPalette::Base;
        QTest::newRow("disabled button") << QPalette::Disabled << QPalette::ButtonText << QPalette::Button;
    }

    void thePaletteReachesSevenToOne()
    {
        QFETCH(QPalette::ColorGroup, group);
        QFETCH(QPalette::ColorRole, front);
        QFETCH(QPalette::ColorRole, back);
        const QPalette palette = appstyle::highContrastPalette();
        QVERIFY(contrast(palette.color(group, front), palette.color(group, back)) >= 7.0);
        // The focus frame check is the same for every row: the yellow against the palette's Window
        // colour.
        QVERIFY(contrast(appstyle::kContrastYellow, palette.color(QPalette::Window)) >= 7.0); // the focus frame
    }

    // The main window is open when the setting changes, the exam window is
    // made later; a struck choice is dimmed yet readable; turned off, the
    // windows' own colours come back.
    void theSettingSwitchesEveryWindowAtOnceAndBack()
    {
        QWidget *main = m_program->window(WindowId::Main);
        // Captured before switching, so that turning the setting off can be compared with the
        // window's colour before high contrast.
        const QColor desktop = main->palette().color(QPalette::Window);
        chooseInOptions(true);
        QVERIFY(m_program->app.settings().highContrast());
        QCOMPARE(main->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(lowContrastIn(main), QString());

        QWidget *exam = m_program->startActiveExam();
        QVERIFY(exam);
        QTest::keyClick(exam, Qt::Key_2, Qt::ControlModifier); // struck out
        QCOMPARE(lowContrastIn(exam), QString());
        QCOMPARE(exam->palette().color(QPalette::Window), QColor(Qt::black));

        chooseInOptions(false);
        QVERIFY(!m_program->app.settings().highContrast());
        QCOMPARE(main->palette().color(QPalette::Window), desktop);
        // When the setting is off, the exam window takes its own light grey rather than the main
        // window's colour.
        QCOMPARE(exam->palette().color(QPalette::Window), appstyle::kLightGrey);
        const QPalette question = m_program->control<QTextEdit>(WindowId::Exam, QStringLiteral("text2(0)"))->palette();
        QCOMPARE(question.color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(question.color(QPalette::Text), QColor(Qt::black));
        const QPalette struck = m_program->control<QTextEdit>(WindowId::Exam, QStringLiteral("text2(2)"))->palette();
        QCOMPARE(struck.color(QPalette::Text), appstyle::kStruckText);
    }

    void aKeptSettingShowsFromTheStart()
    {
        // The fixture is dropped so that this test can build its own Application on a temporary
        // settings file.
        m_program.reset();
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("settings.ini"));
        // The temporary UserSettings writes the setting and is destroyed at the end of the
        // statement. QSettings writes pending changes when it is destroyed, so the Application
        // built below reads the value from the file.
        UserSettings(std::make_unique<QSettings>(file, QSettings::IniFormat)).setHighContrast(true);
        BankFixture bank;
        FakePlatform fakes;
        Application app(fakes.platform, {}, std::make_unique<QSettings>(file, QSettings::IniFormat));
        app.start();
        // The style's global high-contrast state is already on after start, before any Options
        // change.
        QVERIFY(appstyle::highContrast());
        QWidget *main = app.windows().find(WindowId::Main);
        QCOMPARE(main->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(lowContrastIn(main), QString());
    }
};

QTEST_MAIN(TestHighContrast)
#include "tst_highcontrast.moc"
