/*
 * Exercises the hotkey table from its start over a settings folder to matching, labels, saving and
 * observers. `start` lets a new `HotkeyManager` read hotkeys.pref in the test's temporary folder,
 * so a test can write that file first, or start a second manager to see what survives. Key strings
 * are modifiers followed by a decimal key code, so CTRL+66 is Ctrl+B. Labels come from the global
 * `languagePrefs`, which the fixture points to its own small table; that table dies with the
 * fixture, so the destructor must put the old pointer back.
 */
#include "settings/HotkeyManager.h"

#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <wx/defs.h>

#include <set>

namespace {

// Keeps the key of each event in order of arrival and drops the event type, so a test can compare
// which hotkeys were announced and how often.
class HotkeyRecorder : public PreferenceObserver {
public:
    void onPreferenceEvent(wxString key, PreferenceEventType) override { keys.push_back(key); }
    std::vector<wxString> keys;
};

/// A table over a fresh settings folder, with an English-like text table for the labels.
class HotkeyManagerTest : public ::testing::Test {
protected:
    HotkeyManagerTest() : m_texts("lang"), m_previousTexts(languagePrefs)
    {
        // HOTKEYLABEL_BOLD is the only hotkey name in the table; the labels test relies on the
        // other names being absent.
        const char* const texts[][2] = {{"KEY_ALT", "Alt"},     {"KEY_BACKSPACE", "Backspace"},
                                        {"KEY_CTRL", "Ctrl"},   {"KEY_DEL", "Del"},
                                        {"KEY_ENTER", "Enter"}, {"KEY_NUM", "Num"},
                                        {"KEY_SHIFT", "Shift"}, {"KEY_SPACE", "Space"},
                                        {"KEY_TAB", "Tab"},     {"HOTKEYLABEL_BOLD", "Bold"}};
        preferenceMap table;
        for (const auto& [key, text] : texts) {
            table[key] = text;
        }
        m_texts.SetPreferences(table);
        languagePrefs = &m_texts;
    }
    ~HotkeyManagerTest() override { languagePrefs = m_previousTexts; }

    // Each call builds an independent manager, which sees earlier changes only through the file; a
    // second call in a test stands for a restart of the program.
    std::unique_ptr<HotkeyManager> start()
    {
        auto hotkeys = std::make_unique<HotkeyManager>();
        hotkeys->init(wxString::FromUTF8(m_dir.path().string()));
        return hotkeys;
    }
    bool fileExists() const { return boost::filesystem::exists(m_dir / "hotkeys.pref"); }

    TempDir m_dir;
    PreferenceManager m_texts;
    PreferenceManager* m_previousTexts;
};

KeyPress press(int code, bool ctrl = false, bool shift = false, bool alt = false)
{
    KeyPress key;
    key.keyCode = code;
    key.control = ctrl;
    key.rawControl = ctrl;  // one Control key on Linux
    key.shift = shift;
    key.alt = alt;
    return key;
}

}  // namespace

TEST_F(HotkeyManagerTest, FirstStartGivesEveryDefault)
{
    auto hotkeys = start();
    const auto& ids = hotkeys->getHotkeyIds();
    ASSERT_EQ(ids.size(), 78u);
    std::set<wxString> keys;
    int statics = 0;
    for (const wxString& id : ids) {
        const wxString key = hotkeys->getHotkey(id);
        // An id may lack a key, so empty strings stay out of the duplicate check: 78 ids with 77
        // distinct keys leave exactly one without a default, KEYID_UNDO2.
        if (!key.empty()) {
            EXPECT_TRUE(keys.insert(key).second) << key;
        }
        EXPECT_FALSE(hotkeys->getI18nId(id).empty());
        statics += hotkeys->isStaticHotkey(id);
    }
    EXPECT_EQ(keys.size(), 77u);
    EXPECT_EQ(statics, 18);
    EXPECT_EQ(hotkeys->getHotkey(KEYID_BOLD), "CTRL+66");
    EXPECT_EQ(hotkeys->getHotkey(KEYID_UNDO2), "");
    // Ctrl+Shift+U belongs to the input methods (Unicode entry).
    EXPECT_EQ(hotkeys->getHotkey(KEYID_SHOW_HIDE_CODINGS), "CTRL+SHIFT+76");
    EXPECT_EQ(hotkeys->getKeyId("CTRL+SHIFT+85"), "");

    // Starting without a file must not create one; only the explicit `save` below does.
    EXPECT_FALSE(fileExists());
    hotkeys->resetToDefaultKeys();  // already at the defaults: nothing written
    EXPECT_FALSE(fileExists());
    ASSERT_TRUE(hotkeys->save());
    const std::string content = m_dir.readFile("hotkeys.pref");
    // One line for each id, the one without a key included, hence 78 and not 77.
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 78);
    EXPECT_NE(content.find("BOLD_KEY=CTRL+66\n"), std::string::npos);
}

TEST_F(HotkeyManagerTest, StoredKeysAreResolvedAgainstConflicts)
{
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::pair<wxString, wxString>> expected;
        // Whether the start itself must have changed the file; otherwise the resolved conflict
        // stays in memory.
        bool rewritten;
    };
    // The key codes are capital letters: 66 is B, 67 C, 73 I. In the first row Bold takes CTRL+73,
    // the default of Italic, which is left empty. A static default can't be taken that way: with
    // BOLD_KEY=CTRL+67 Bold loses the key and does not return to its own CTRL+66. Where ALT+90
    // stands three times, the file names Italic first but Bold wins, so the order of the lines in
    // the file does not decide.
    const Case cases[] = {
        {"a taken default leaves its owner without key",
         "BOLD_KEY=CTRL+73\n",
         {{KEYID_BOLD, "CTRL+73"}, {KEYID_ITALIC, ""}},
         false},
        {"a static default is taken back",
         "BOLD_KEY=CTRL+67\n",
         {{KEYID_BOLD, ""}, {KEYID_COPY_WITH_REFERENCE, "CTRL+67"}},
         true},
        {"a static hotkey gets its default whatever the file says",
         "KEY_COPY=CTRL+74\n",
         {{KEYID_COPY, "CTRL+SHIFT+67"}},
         false},
        {"of two equal keys the earlier row keeps it",
         "ITALIC_KEY=ALT+90\nBOLD_KEY=ALT+90\nLOAD_KEY=ALT+90\n",
         {{KEYID_BOLD, "ALT+90"}, {KEYID_ITALIC, "CTRL+73"}, {KEYID_LOAD, "CTRL+79"}},
         false},
        {"of several cleared keys only the first stays cleared",
         "BOLD_KEY=\nITALIC_KEY=\n",
         {{KEYID_BOLD, ""}, {KEYID_ITALIC, "CTRL+73"}},
         false},
        {"unknown lines are ignored",
         "NOT_A_HOTKEY=CTRL+66\nKEY_AUTOTEXT_01=ALT+1\n",
         {{KEYID_BOLD, "CTRL+66"}, {KEYID_AUTOTEXT_01, ""}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `init` reads the file, so it has to be written before each start; it replaces the one of
        // the previous case.
        m_dir.writeFile("hotkeys.pref", c.file);
        auto hotkeys = start();
        for (const auto& [id, key] : c.expected) {
            EXPECT_EQ(hotkeys->getHotkey(id), key) << id;
        }
        const std::string content = m_dir.readFile("hotkeys.pref");
        EXPECT_EQ(content != c.file, c.rewritten) << content;
        if (c.rewritten) {
            EXPECT_NE(content.find("BOLD_KEY=\n"), std::string::npos);
        }
    }
}

TEST_F(HotkeyManagerTest, KeyPressesMatchTheirHotkey)
{
    auto hotkeys = start();
    hotkeys->setHotkey(KEYID_ITALIC, "CTRL+abc");  // a broken key string reads as key code 0
    struct Case {
        const char* name;
        KeyPress key;
        const wxString& id;
        bool matches;
    };
    KeyPress controlOnly = press('B');
    controlOnly.rawControl = true;
    KeyPress withMeta = press('B', true);
    // Modifiers must agree exactly: Ctrl+Shift+B is not Ctrl+B, and Shift+F5 is not F5. The rows
    // with key code 0 make sure that a press without a code triggers neither the broken Italic
    // string, which reads as 0 too, nor KEYID_UNDO2, which has no key.
    const Case cases[] = {
        {"Ctrl+B", press('B', true), KEYID_BOLD, true},
        {"raw control alone counts as CTRL", controlOnly, KEYID_BOLD, true},
        {"meta is not looked at", withMeta, KEYID_BOLD, true},
        {"Ctrl+Shift+B", press('B', true, true), KEYID_BOLD, false},
        {"Ctrl+Alt+B", press('B', true, false, true), KEYID_BOLD, false},
        {"B alone", press('B'), KEYID_BOLD, false},
        {"F5", press(WXK_F5), KEYID_FORWARD, true},
        {"Ctrl+F5", press(WXK_F5, true), KEYID_FORWARD, false},
        {"Shift+F5", press(WXK_F5, false, true), KEYID_FORWARD, false},
        {"Shift+Alt+Backspace", press(WXK_BACK, false, true, true), KEYID_REDO3, true},
        {"key code 0 never matches", press(0, true), KEYID_ITALIC, false},
        {"hotkey without key", press(0), KEYID_UNDO2, false},
        {"unknown id", press('B', true), KEYID_AUTOTEXT_01, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hotkeys->isHotkeyEvent(c.key, c.id), c.matches);
    }
    EXPECT_EQ(hotkeys->getKeyId(press('B', true)), KEYID_BOLD);
    EXPECT_EQ(hotkeys->getKeyId(controlOnly), KEYID_BOLD);
    EXPECT_EQ(hotkeys->getKeyId(press(WXK_F5)), KEYID_FORWARD);
    // The reverse lookup must pass over the same two hotkeys: Ctrl with code 0 does not find
    // Italic, and neither code 0 alone nor an empty key string finds KEYID_UNDO2.
    EXPECT_EQ(hotkeys->getKeyId(press(0, true)), "");
    EXPECT_EQ(hotkeys->getKeyId(press(0)), "");
    EXPECT_EQ(hotkeys->getKeyId(wxString()), "");
}

/// A press as the window library and the layout report it: key code, modifiers and the
/// characters the layout puts on the key (see `KeyPress`).
KeyPress onLayout(int code, bool shift, char32_t typed, char32_t unshifted, char32_t shifted,
                  char32_t latin = 0)
{
    KeyPress key = press(code, true, shift);
    key.typed = typed;
    key.unshifted = unshifted;
    key.shifted = shifted;
    key.latinLetter = latin;
    return key;
}

TEST_F(HotkeyManagerTest, KeysAreMatchedByTheCharactersOfTheUsersLayout)
{
    auto hotkeys = start();
    struct Case {
        const char* name;
        KeyPress key;
        wxString id;
    };
    // A press is read in several ways, one after another, until a hotkey fits. Ctrl+Shift+= on a
    // US keyboard types +, so it finds KEYID_ZOOM_IN; without Shift the key still carries + on its
    // shifted level and finds KEYID_GLOBAL_ZOOM_IN. On a German keyboard = lies above 0, a key
    // without +, so Ctrl+Shift+0 finds nothing. For the Cyrillic letter 0x441 the Latin letter c
    // leads to the hotkeys of code 67.
    const Case cases[] = {
        // US: "+" is Shift and "=", which the library reports as 61 with Shift.
        {"US Ctrl+Shift+= types +", onLayout('=', true, '+', '=', '+'), KEYID_ZOOM_IN},
        {"US Ctrl+= is the key of +", onLayout('=', false, '=', '=', '+'), KEYID_GLOBAL_ZOOM_IN},
        {"US Ctrl+KP_Add", onLayout(WXK_NUMPAD_ADD, false, '+', '+', '+'), KEYID_GLOBAL_ZOOM_IN},
        {"US Ctrl+Shift+KP_Add", onLayout(WXK_NUMPAD_ADD, true, '+', '+', '+'), KEYID_ZOOM_IN},
        {"US Ctrl+-", onLayout('-', false, '-', '-', '_'), KEYID_GLOBAL_ZOOM_OUT},
        {"US Ctrl+Shift+-", onLayout('-', true, '_', '-', '_'), KEYID_ZOOM_OUT},
        {"US Ctrl+KP_Subtract", onLayout(WXK_NUMPAD_SUBTRACT, false, '-', '-', '-'),
         KEYID_GLOBAL_ZOOM_OUT},
        {"US Ctrl+. is no hotkey", onLayout('.', false, '.', '.', '>'), ""},
        // The toolkit reports the character Shift made as the key code.
        {"US Ctrl+Shift+, reported as <", onLayout('<', true, '<', ',', '<'),
         KEYID_SHOW_HIDE_CODEMANAGER},
        {"US Ctrl+, beside it", onLayout(',', false, ',', ',', '<'), KEYID_SHOW_HIDE_TEXTMANAGER},
        {"US Ctrl+1 keeps its key code's hotkey", onLayout('1', false, '1', '1', '!'),
         KEYID_PLAY_STATIC},
        // German: "+" has a key of its own, "*" above it, "=" is Shift and 0.
        {"DE Ctrl++", onLayout('+', false, '+', '+', '*'), KEYID_GLOBAL_ZOOM_IN},
        {"DE Ctrl+Shift++", onLayout('+', true, '*', '+', '*'), KEYID_ZOOM_IN},
        {"DE Ctrl+KP_Add", onLayout(WXK_NUMPAD_ADD, false, '+', '+', '+'), KEYID_GLOBAL_ZOOM_IN},
        {"DE Ctrl+-", onLayout('-', false, '-', '-', '_'), KEYID_GLOBAL_ZOOM_OUT},
        {"DE Ctrl+Shift+-", onLayout('-', true, '_', '-', '_'), KEYID_ZOOM_OUT},
        {"DE Ctrl+Shift+0 types = and is no hotkey", onLayout('0', true, '=', '0', '='), ""},
        // French: the digits lie on the shifted level.
        {"FR Ctrl+& is Ctrl+1", onLayout('&', false, '&', '&', '1'), KEYID_PLAY_STATIC},
        {"FR Ctrl+Shift+& types 1", onLayout('&', true, '1', '&', '1'), KEYID_PLAY_STATIC},
        // Russian beside a Latin group: the letter of the key's other group.
        {"RU Ctrl+C", onLayout(0x441, false, 0x441, 0x441, 0x421, 'c'),
         KEYID_COPY_WITH_REFERENCE},
        {"RU Ctrl+Shift+C", onLayout(0x441, true, 0x421, 0x441, 0x421, 'c'), KEYID_COPY},
        // Control characters and the keypad's Enter stand for no other key.
        {"keypad Enter is not Enter", onLayout(WXK_NUMPAD_ENTER, false, '\r', '\r', '\r'), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hotkeys->getKeyId(c.key), c.id);
        if (!c.id.empty()) {
            EXPECT_TRUE(hotkeys->isHotkeyEvent(c.key, c.id));
        }
        // No press is the hotkey of two ids.
        for (const wxString& other : {KEYID_ZOOM_IN, KEYID_GLOBAL_ZOOM_IN, KEYID_PLAY_STATIC}) {
            // A press that could be read as + with or without Shift must settle on one id, or two
            // actions would both take it.
            if (other != c.id) {
                EXPECT_FALSE(hotkeys->isHotkeyEvent(c.key, other)) << other;
            }
        }
    }

    // A reading comes after every hotkey of the readings before it: the key code's hotkey wins
    // over the typed character's, and Shift that made the character counts last.
    hotkeys->setHotkey(KEYID_NO_STYLE, "CTRL+33");
    // Code 33 is !, the shifted character of this key. Ctrl+1 is found by its key code first, so
    // the new hotkey on ! does not take the press away.
    EXPECT_EQ(hotkeys->getKeyId(onLayout('1', false, '1', '1', '!')), KEYID_PLAY_STATIC);
    // Now ! is the typed character: Ctrl+Shift+1 has no hotkey of its own, so the press counts as
    // Ctrl+! although Shift is held.
    EXPECT_EQ(hotkeys->getKeyId(onLayout('1', true, '!', '1', '!')), KEYID_NO_STYLE);
    hotkeys->setHotkey(KEYID_ZOOM_IN, "");
    EXPECT_EQ(hotkeys->getKeyId(onLayout('=', true, '+', '=', '+')), KEYID_GLOBAL_ZOOM_IN)
        << "Shift that made the + counts once Control+Shift++ has no hotkey";
}

TEST_F(HotkeyManagerTest, LabelsAndTooltips)
{
    auto hotkeys = start();
    struct Case {
        const char* keyString;
        wxString label;
    };
    // Named keys take their text from the table, printable ones show their character: 43 gives +,
    // so CTRL+SHIFT+43 ends in two plus signs, the joining one and the key. A code that is no
    // number leaves the key part empty but keeps the modifiers.
    const Case cases[] = {
        {"SHIFT+ALT+8", "Shift+Alt+Backspace"},
        {"ALT+314", "Alt+" + wxString(wxUniChar(0x2190))},
        {"344", "F5"},
        {"370", "Num Enter"},
        {"CTRL+SHIFT+43", "Ctrl+Shift++"},
        {"CTRL+32", "Ctrl+Space"},
        {"SHIFT+127", "Shift+Del"},
        {"CTRL+abc", "Ctrl+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyString);
        hotkeys->setHotkey(KEYID_BOLD, c.keyString);
        EXPECT_EQ(hotkeys->getLabel(KEYID_BOLD), c.label);
    }
    hotkeys->setHotkey(KEYID_BOLD, "CTRL+66");
    EXPECT_EQ(hotkeys->getTooltip(KEYID_BOLD), "Bold (Ctrl+B)");
    EXPECT_EQ(hotkeys->addLabelWithBrackets("Fett", KEYID_BOLD), "Fett (Ctrl+B)");
    // Neither a name nor a key is found, yet the separating blank and the brackets remain.
    EXPECT_EQ(hotkeys->getTooltip(KEYID_UNDO2), " ()");
    EXPECT_EQ(hotkeys->getLabelForKeyString("CTRL+66"), "Bold");
    EXPECT_EQ(hotkeys->getLabelForKeyString("CTRL+73"), KEYID_ITALIC);  // no text: the id
    EXPECT_EQ(hotkeys->getLabelForKeyString("CTRL+SHIFT+ALT+66"), "");
    EXPECT_EQ(hotkeys->getI18nId(KEYID_NEW_GROUP), "UNNAMED_GROUP");
    EXPECT_EQ(hotkeys->getI18nId(KEYID_AUTOTEXT_01), "");
    EXPECT_EQ(hotkeys->getLabel(KEYID_AUTOTEXT_01), "");
}

TEST_F(HotkeyManagerTest, ChangedKeysAreAnnouncedWrittenAndStaticOnesComeBack)
{
    auto hotkeys = start();
    HotkeyRecorder observer;
    hotkeys->registerObserver(&observer, KEYID_SELECT_ALL);
    hotkeys->setHotkey(KEYID_SELECT_ALL, "ALT+65");
    EXPECT_EQ(observer.keys, std::vector<wxString>{KEYID_SELECT_ALL});
    // `setHotkey` writes the file itself, without a call of `save`.
    EXPECT_NE(m_dir.readFile("hotkeys.pref").find("SELECT_ALL_KEY=ALT+65\n"), std::string::npos);

    // A deregistered observer (a control being destroyed) hears nothing more.
    hotkeys->deregisterObserver(&observer);
    hotkeys->resetToDefaultKeys();
    EXPECT_EQ(observer.keys.size(), 1u);
    // Leaves ALT+65 in the file for the restart, where the static default CTRL+65 must win over
    // it.
    hotkeys->setHotkey(KEYID_SELECT_ALL, "ALT+65");

    auto restarted = start();
    EXPECT_EQ(restarted->getHotkey(KEYID_SELECT_ALL), "CTRL+65");
}

TEST_F(HotkeyManagerTest, UnreadableFileIsNotOverwritten)
{
    // The length is given because the text holds zero bytes; without it the string would end
    // before the first one, after two bytes.
    const std::string broken("\xFE\xFF\0B\0", 5);  // UTF-16 mark with a torn character
    m_dir.writeFile("hotkeys.pref", broken);
    auto hotkeys = start();
    EXPECT_EQ(hotkeys->getHotkey(KEYID_BOLD), "CTRL+66");
    // The change takes effect in memory while the file stays the same byte for byte, so settings
    // that could not be read are not replaced by defaults.
    hotkeys->setHotkey(KEYID_BOLD, "ALT+66");
    EXPECT_EQ(hotkeys->getHotkey(KEYID_BOLD), "ALT+66");
    EXPECT_FALSE(hotkeys->save());
    EXPECT_EQ(m_dir.readFile("hotkeys.pref"), broken);
}
