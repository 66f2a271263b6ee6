/*
 * Exercises PreferenceManager over a file in a temporary folder: declaring defaults, loading,
 * changing, resetting, removing, saving and telling observers. The usual path is Add, then Load,
 * whose values replace the declared ones, then changes that notify observers of that exact key and
 * write the file without a call to Save. PrefRecorder stands in for the observers and can call
 * back into the manager while being told. Further tests cover a file that cannot be decoded, and
 * reading from other threads during changes.
 */
#include "settings/PreferenceManager.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <atomic>
#include <functional>
#include <thread>

namespace {

/// Records every event it is told of, optionally running an action inside the callback.
class PrefRecorder : public PreferenceObserver {
public:
    explicit PrefRecorder(std::string name, std::vector<std::string>* log = nullptr)
        : m_name(std::move(name)), m_log(log)
    {
    }
    void onPreferenceEvent(wxString key, PreferenceEventType type) override
    {
        // Recorded before the action runs, so the event is kept even when the action deregisters
        // this observer.
        events.emplace_back(key, type);
        if (m_log) {
            m_log->push_back(m_name);
        }
        if (action) {
            action();
        }
    }

    std::vector<std::pair<wxString, PreferenceEventType>> events;
    std::function<void()> action;

private:
    std::string m_name;
    // Not owned; several recorders share one log to show the order in which they were told, so it
    // must outlive them.
    std::vector<std::string>* m_log;
};

preferenceMap mapOf(std::initializer_list<std::pair<wxString, wxString>> entries)
{
    preferenceMap map;
    for (const auto& [key, value] : entries) {
        map[key] = value;
    }
    return map;
}

// GoogleTest builds a new fixture for each test, so no preference file carries over. A test that
// skips writeFile starts without one, which fileExists relies on to show that nothing was written.
class PreferenceManagerTest : public ::testing::Test {
protected:
    std::string file() const { return (m_dir / "prefs.pref").string(); }
    bool fileExists() const { return boost::filesystem::exists(m_dir / "prefs.pref"); }
    std::string content() const { return m_dir.readFile("prefs.pref"); }
    void writeFile(const std::string& bytes) const { m_dir.writeFile("prefs.pref", bytes); }

    TempDir m_dir;
};

}  // namespace

TEST_F(PreferenceManagerTest, FileValueReplacesDeclaredValueAndResetRestoresTheDefault)
{
    writeFile("KEY=7\n");
    PreferenceManager prefs(file());
    prefs.Add("KEY", 5, true);
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetPrefInt("KEY"), 7);

    PrefRecorder observer("o");
    prefs.registerObserver(&observer, "KEY");
    prefs.ResetPref("KEY");
    EXPECT_EQ(prefs.GetPref("KEY"), "5");
    ASSERT_EQ(observer.events.size(), 1u);
    EXPECT_EQ(observer.events[0].second, PreferenceObserver::CHANGED);
    // Written by the reset itself; the test does not call Save.
    EXPECT_EQ(content(), "KEY=5\n");
    // Needed before the end of the scope: locals are destroyed in reverse order, so the observer
    // goes before the manager that was given its address.
    prefs.deregisterObserver(&observer);
}

TEST_F(PreferenceManagerTest, UnchangedValueNeitherNotifiesNorWrites)
{
    PreferenceManager prefs(file());
    prefs.Add("FLAG", true, true);
    prefs.Add("TEXT", "abc", false);
    PrefRecorder observer("o");
    prefs.registerObserver(&observer, "FLAG");
    prefs.registerObserver(&observer, "TEXT");

    prefs.ChangePref("FLAG", true);
    prefs.ChangePref("TEXT", "abc");
    prefs.ResetAll();  // everything is at its default
    EXPECT_TRUE(observer.events.empty());
    EXPECT_FALSE(fileExists());

    // An absent key changed to the empty text is created silently and written by the next save.
    prefs.ChangePref("NEW", "");
    EXPECT_TRUE(prefs.keyExists("NEW"));
    EXPECT_FALSE(fileExists());
    ASSERT_TRUE(prefs.Save());
    // Save writes declared values too, not just changed ones, and a true boolean is stored as 1.
    EXPECT_EQ(content(), "FLAG=1\nNEW=\nTEXT=abc\n");
    prefs.deregisterObserver(&observer);
}

TEST_F(PreferenceManagerTest, ChangeNotifiesWithTheNewValueStoredThenWrites)
{
    PreferenceManager prefs(file());
    prefs.Add("A", 1, true);
    PrefRecorder observer("o");
    wxString seen;
    // Reads through the manager from inside the callback, so the new value must already be stored
    // and the manager must accept calls while it notifies.
    observer.action = [&] { seen = prefs.GetPref("A"); };
    prefs.registerObserver(&observer, "A");
    prefs.registerObserver(&observer, "AB");  // exact keys only

    prefs.ChangePref("A", 2L);
    EXPECT_EQ(seen, "2");
    ASSERT_EQ(observer.events.size(), 1u);
    EXPECT_EQ(content(), "A=2\n");
    prefs.deregisterObserver(&observer);
}

TEST_F(PreferenceManagerTest, RemoveDropsTheValueAndKeepsTheDefault)
{
    PreferenceManager prefs(file());
    prefs.Add("A", "x", true);
    PrefRecorder observer("o");
    prefs.registerObserver(&observer, "A");
    prefs.registerObserver(&observer, "GONE");
    prefs.Remove("A");
    // GONE was not declared or set, yet its removal is still reported to its observer.
    prefs.Remove("GONE");
    EXPECT_FALSE(prefs.keyExists("A"));
    EXPECT_EQ(prefs.GetPref("A"), "");
    ASSERT_EQ(observer.events.size(), 2u);
    EXPECT_EQ(observer.events[1], std::make_pair(wxString("GONE"), PreferenceObserver::REMOVED));
    // The default outlives the removed value, so a reset brings the key back as x.
    prefs.ResetPref("A");
    EXPECT_EQ(prefs.GetPref("A"), "x");
    prefs.deregisterObserver(&observer);
}

TEST_F(PreferenceManagerTest, NumbersAndBooleansReadLikeAtoi)
{
    struct Case {
        const char* text;
        int number;
        bool flag;
    };
    // Leading blanks and one sign are accepted, and reading stops at the first character that is
    // no digit: 12abc gives 12, and "- 5" gives 0 because a blank follows the sign. A value too
    // large for int is clamped to its limits. A boolean is true when the number is exactly 1, so
    // 01 is true while 2 and the word true are not.
    const Case cases[] = {
        {"1", 1, true},
        {" 1", 1, true},
        {"01", 1, true},
        {"2", 2, false},
        {"true", 0, false},
        {"", 0, false},
        {"-3x", -3, false},
        {"+4", 4, false},
        {"12abc", 12, false},
        {"- 5", 0, false},
        {"99999999999", INT_MAX, false},
        {"-99999999999", INT_MIN, false},
    };
    PreferenceManager prefs(file());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prefs.SetPreferences(mapOf({{"K", c.text}}));
        EXPECT_EQ(prefs.GetPrefInt("K"), c.number);
        // The long value is clamped to the int range as well, even where long has 64 bits and
        // could hold 99999999999.
        EXPECT_EQ(prefs.GetPrefLong("K"), c.number);
        EXPECT_EQ(prefs.GetPrefBool("K"), c.flag);
    }
    EXPECT_EQ(prefs.GetPrefInt("ABSENT"), 0);
    EXPECT_FALSE(prefs.GetPrefBool("ABSENT"));
}

TEST_F(PreferenceManagerTest, LoadKeepsUnknownKeysAndNormalisesLineEnds)
{
    writeFile("OTHER_VERSION_KEY=x\r\nPROXY=user=x\r\n=skipped\r\n\r\nFOO\r\n");
    PreferenceManager prefs(file());
    prefs.Add("PROXY", "", false);
    ASSERT_TRUE(prefs.Load());
    EXPECT_EQ(prefs.GetPref("PROXY"), "user=x");
    EXPECT_TRUE(prefs.keyExists("FOO"));
    ASSERT_TRUE(prefs.Save());
    // The undeclared keys are written back, so saving does not lose them. The line without a key
    // is gone, FOO has gained its =, and line ends are plain line feeds.
    EXPECT_EQ(content(), "FOO=\nOTHER_VERSION_KEY=x\nPROXY=user=x\n");
}

TEST_F(PreferenceManagerTest, ValuesWithLineBreaksSurviveSaveAndLoad)
{
    const wxString path = "/home/u/odd\nname.q7";
    {
        // This manager ends before the reload, so the values below can come from the file alone.
        // ChangePref has written it without a call to Save.
        PreferenceManager prefs(file());
        prefs.ChangePref("LAST_PROJECT_01", path);
        prefs.ChangePref("NEXT", "1");
    }
    PreferenceManager reloaded(file());
    ASSERT_TRUE(reloaded.Load());
    EXPECT_EQ(reloaded.GetPref("LAST_PROJECT_01"), path);
    EXPECT_EQ(reloaded.GetPref("NEXT"), "1");
    // An unescaped line feed would leave name.q7 on a line of its own, which would load as a key
    // with an empty value.
    EXPECT_FALSE(reloaded.keyExists("name.q7"));
}

TEST_F(PreferenceManagerTest, UnreadableFileKeepsDefaultsAndIsNeverOverwritten)
{
    const std::string broken("\xFF\xFE"
                             "A\0=",
                             5);  // UTF-16 mark with a torn character
    writeFile(broken);
    PreferenceManager prefs(file());
    prefs.Add("A", "default", true);
    EXPECT_FALSE(prefs.Load());
    EXPECT_EQ(prefs.GetPref("A"), "default");

    // A failed Load blocks writing but not changes in memory. Otherwise this change would replace
    // a file whose content could not be read, and the user's settings would be lost.
    prefs.ChangePref("A", "changed");
    EXPECT_EQ(prefs.GetPref("A"), "changed");
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(content(), broken);

    // A missing file is no error and allows saving.
    prefs.SetFile((m_dir / "other.pref").string());
    EXPECT_TRUE(prefs.Load());
    EXPECT_TRUE(prefs.Save());
}

TEST_F(PreferenceManagerTest, ObserversAreToldInRegistryOrder)
{
    PreferenceManager prefs(file());
    std::vector<std::string> order;
    PrefRecorder first("first", &order), second("second", &order), third("third", &order);
    prefs.registerObserver(&first, "K");
    prefs.registerObserver(&second, "K");
    // The third argument puts the observer ahead of those already registered for the key, hence
    // third, first, second below.
    prefs.registerObserver(&third, "K", true);
    prefs.registerObserver(&first, "OTHER", true);
    prefs.Enable("K");
    EXPECT_EQ(order, (std::vector<std::string>{"third", "first", "second"}));
    EXPECT_EQ(first.events[0].second, PreferenceObserver::ENABLED);

    // Registered twice for one key, deregistered once: still told once.
    prefs.registerObserver(&second, "K");
    // Takes away one registration, not both. If the second registration had been ignored, this
    // call would have removed the observer altogether and second would be absent from the order
    // below.
    prefs.deregisterObserver(&second, "K");
    order.clear();
    prefs.Disable("K");
    EXPECT_EQ(order, (std::vector<std::string>{"third", "first", "second"}));
    prefs.deregisterObserver(&first);
    prefs.deregisterObserver(&second);
    prefs.deregisterObserver(&third);
    order.clear();
    prefs.Disable("K");
    EXPECT_TRUE(order.empty());
}

TEST_F(PreferenceManagerTest, ObserversMayChangeTheRegistryFromTheirCallback)
{
    PreferenceManager prefs(file());
    std::vector<std::string> order;
    PrefRecorder a("a", &order), b("b", &order), late("late", &order);
    // a removes b (registered after it) and itself, and adds a newcomer.
    a.action = [&] {
        // Changes the registry while K is being notified. An observer removed before its turn must
        // not be called, as it may no longer exist, and one added during the round waits for the
        // next event. So the first change reaches a alone and the second reaches late alone.
        prefs.deregisterObserver(&b);
        prefs.deregisterObserver(&a, "K");
        prefs.registerObserver(&late, "K");
    };
    prefs.registerObserver(&a, "K");
    prefs.registerObserver(&b, "K");
    prefs.ChangePref("K", "1");
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    order.clear();
    prefs.ChangePref("K", "2");
    EXPECT_EQ(order, (std::vector<std::string>{"late"}));
    prefs.deregisterObserver(&late);
}

TEST_F(PreferenceManagerTest, WorkerThreadsReadWhileTheMainThreadChanges)
{
    PreferenceManager prefs(file());
    prefs.Add("TIMESTAMP_FORMAT", "#HH:MM:SS#", true);
    std::atomic<bool> stop = false;
    std::atomic<int> badReads = 0;
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const wxString value = prefs.GetPref("TIMESTAMP_FORMAT");
                // The value alternates between these two texts, so anything else, including an
                // empty one, means that a read met a half-made change.
                if (value != "#HH:MM:SS#" && value != "[HH:MM:SS]") {
                    ++badReads;
                }
                prefs.keyExists("K");
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        // Even rounds set the bracketed text and odd ones the # text, so the value changes in each
        // of the 200 rounds. The extra key comes and goes to make the map grow and shrink under
        // the readers.
        prefs.SetPreferences(mapOf({{"TIMESTAMP_FORMAT", i % 2 ? "#HH:MM:SS#" : "[HH:MM:SS]"},
                                    {wxString::Format("K%d", i), "v"}}));
        prefs.Remove(wxString::Format("K%d", i));
    }
    // Must come before the joins, as the readers loop until they see it.
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(badReads, 0);
}

TEST_F(PreferenceManagerTest, RemoveListRemovesItsKeysOnly)
{
    PreferenceManager prefs(file());
    prefs.AddToRemoveList("HINT");
    prefs.AddToRemoveList("HINT_ACTION");
    prefs.SetPreferences(mapOf({{"HINT", "1"}, {"HINT_ACTION", "5"}, {"KEEP", "1"}}));
    prefs.RemoveAllFromRemoveList();
    EXPECT_FALSE(prefs.keyExists("HINT"));
    EXPECT_FALSE(prefs.keyExists("HINT_ACTION"));
    EXPECT_TRUE(prefs.keyExists("KEEP"));
    // HINT held the same value, so the answer is unambiguous only once it has been removed.
    EXPECT_EQ(prefs.findByVal("1"), "KEEP");
    EXPECT_EQ(prefs.findByVal("absent"), "");
}
