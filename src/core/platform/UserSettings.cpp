/*
 * Loads every option from the QSettings store once, in the constructor, falling back to the
 * ExamOptions defaults and the fixed view defaults; reads are then served from the members. Each
 * setter updates its member first and then writes through to the store with an immediate sync, so
 * without a store the values last for the run only.
 */
#include "core/platform/UserSettings.h"

#include <QSettings>

namespace {

// The keys of the exam options, in the group "exam".
constexpr char kQuestions[] = "exam/questions";
constexpr char kMinutes[] = "exam/minutes";
constexpr char kUntimed[] = "exam/untimed";
constexpr char kExtraTime[] = "exam/extraTimePercent";
constexpr char kShuffle[] = "exam/shuffleChoices";
constexpr char kStudyMode[] = "exam/studyMode";
constexpr char kHideClock[] = "exam/hideClock";
constexpr char kReviewScreen[] = "exam/reviewScreen";
constexpr char kTextSize[] = "view/textSizePercent";
constexpr char kHighContrast[] = "view/highContrast";

} // namespace

UserSettings::UserSettings(std::unique_ptr<QSettings> store)
    : m_store(std::move(store))
{
    if (!m_store)
        return;
    const ExamOptions standard;
    const QSettings &read = *m_store;
    // Values read back pass through checked(), so an out-of-range stored number never reaches the
    // exam options handed out.
    m_options = ExamOptions{.questions = read.value(kQuestions, standard.questions).toInt(),
                            .minutes = read.value(kMinutes, standard.minutes).toInt(),
                            .untimed = read.value(kUntimed, standard.untimed).toBool(),
                            .extraTimePercent = read.value(kExtraTime, standard.extraTimePercent).toInt(),
                            .shuffle = read.value(kShuffle, standard.shuffle).toBool(),
                            .studyMode = read.value(kStudyMode, standard.studyMode).toBool(),
                            .hideClock = read.value(kHideClock, standard.hideClock).toBool()}
                    .checked();
    m_reviewScreen = read.value(kReviewScreen, false).toBool();
    // The text size is stored and returned as it is, with no range check here.
    m_textSizePercent = read.value(kTextSize, 100).toInt();
    m_highContrast = read.value(kHighContrast, false).toBool();
}

UserSettings::~UserSettings() = default;

std::unique_ptr<QSettings> UserSettings::userStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Corvantis"),
                                       QStringLiteral("Corvantis"));
}

ExamOptions UserSettings::examOptions() const
{
    return m_options;
}

void UserSettings::setExamOptions(const ExamOptions &options)
{
    // The member is set before the store check, so a run without a store still reads back what it
    // set, already in range. The store receives the checked values, not the caller's.
    m_options = options.checked();
    if (!m_store)
        return;
    m_store->setValue(kQuestions, m_options.questions);
    m_store->setValue(kMinutes, m_options.minutes);
    m_store->setValue(kUntimed, m_options.untimed);
    m_store->setValue(kExtraTime, m_options.extraTimePercent);
    m_store->setValue(kShuffle, m_options.shuffle);
    m_store->setValue(kStudyMode, m_options.studyMode);
    m_store->setValue(kHideClock, m_options.hideClock);
    // sync writes the values at once instead of leaving them until the store is destroyed.
    m_store->sync();
}

void UserSettings::setReviewScreen(bool shown)
{
    m_reviewScreen = shown;
    keep(kReviewScreen, shown);
}

void UserSettings::setTextSizePercent(int percent)
{
    m_textSizePercent = percent;
    keep(kTextSize, percent);
}

void UserSettings::setHighContrast(bool on)
{
    m_highContrast = on;
    keep(kHighContrast, on);
}

void UserSettings::keep(const char *key, const QVariant &value)
{
    if (!m_store)
        return;
    m_store->setValue(key, value);
    m_store->sync();
}
