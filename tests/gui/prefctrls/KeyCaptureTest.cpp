/*
 * Checks the rules for recording a keyboard shortcut without any window. The first two tests feed
 * key chords to the capture directly and look at validity, the stored key string and the reaction
 * to each press and release. The fixture then sets up a hotkey table in a temporary folder, where
 * a finished chord is committed against existing assignments. Messages and questions go to
 * callbacks that record the text and give a prepared answer.
 */
#include "gui/prefctrls/KeyCapture.h"

#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// The flags are positional, in the order control, shift, alt, meta: chord('Q', false, true) is
// Shift and Q. Keep this in mind when adding table rows.
KeyChord chord(int keyCode, bool control = false, bool shift = false, bool alt = false,
               bool meta = false)
{
    KeyChord result;
    result.keyCode = keyCode;
    result.control = control;
    result.shift = shift;
    result.alt = alt;
    result.meta = meta;
    return result;
}

TEST(KeyCaptureRules, ValidityAndKeyStrings)
{
    struct Case {
        const char* name;
        KeyChord chord;
        int allowed;  // a key code valid without modifier, or 0
        bool valid;
        const char* keyString;
    };
    // A key string has the modifiers in a fixed order and then the key code as a decimal number,
    // so Ctrl, Shift and T give "CTRL+SHIFT+84". Shift alone does not make a letter valid. Meta
    // does, but leaves no trace in the string, which stays "81".
    const Case cases[] = {
        {"F5 alone", chord(WXK_F5), 0, true, "344"},
        {"F13 alone", chord(WXK_F13), 0, false, "352"},
        {"F13 allowed", chord(WXK_F13), WXK_F13, true, "352"},
        {"plain letter", chord('Q'), 0, false, "81"},
        {"plain letter allowed", chord('Q'), 'Q', true, "81"},
        {"shift and letter", chord('Q', false, true), 0, false, "SHIFT+81"},
        {"shift and allowed letter", chord('Q', false, true), 'Q', true, "SHIFT+81"},
        {"shift and F3", chord(WXK_F3, false, true), 0, true, "SHIFT+342"},
        // Linux: the one Ctrl key is the command modifier, so Ctrl combinations are valid.
        {"ctrl and letter", chord('Q', true), 0, true, "CTRL+81"},
        {"ctrl shift T", chord('T', true, true), 0, true, "CTRL+SHIFT+84"},
        {"alt and letter", chord('Q', false, false, true), 0, true, "ALT+81"},
        {"all three", chord('Q', true, true, true), 0, true, "CTRL+SHIFT+ALT+81"},
        {"super counts as meta", chord('Q', false, false, false, true), 0, true, "81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so that a key allowed in one row is not still allowed in the
        // next.
        KeyCapture capture;
        if (c.allowed != 0) {
            capture.addAllowedKeyCode(c.allowed);
        }
        EXPECT_EQ(capture.isValid(c.chord), c.valid);
        EXPECT_EQ(KeyCapture::keyStringOf(c.chord), c.keyString);
    }
}

TEST(KeyCaptureRules, KeyEventsOfACapture)
{
    struct Step {
        bool keyDown;
        KeyChord chord;
        KeyCaptureReaction reaction;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool activeAfter;
    };
    using R = KeyCaptureReaction;
    // An ordinary chord is consumed on the press and committed on the release. A release without
    // an earlier press, such as that of a Return already held when the capture began, chooses
    // nothing. Escape, Backspace and Delete act on the press. Ctrl or Alt turns the last two into
    // combinations, whereas Shift with Delete still clears.
    const Case cases[] = {
        {"release before any press is ignored", {{false, chord(WXK_RETURN), R::CONSUME}}, true},
        {"a named key commits on release",
         {{true, chord('T', true), R::CONSUME}, {false, chord('T', true), R::COMMIT}},
         false},
        {"a modifier released alone keeps capturing",
         {{true, chord(WXK_SHIFT, false, true), R::CONSUME}, {false, chord(WXK_SHIFT), R::CONSUME}},
         true},
        {"escape cancels", {{true, chord(WXK_ESCAPE), R::CANCEL}}, false},
        {"tab goes on", {{true, chord(WXK_TAB), R::PASS}}, true},
        {"backspace clears on the press", {{true, chord(WXK_BACK), R::CLEAR}}, false},
        {"shift delete clears", {{true, chord(WXK_DELETE, false, true), R::CLEAR}}, false},
        {"ctrl backspace is a combination",
         {{true, chord(WXK_BACK, true), R::CONSUME}, {false, chord(WXK_BACK, true), R::COMMIT}},
         false},
        {"alt delete is a combination",
         {{true, chord(WXK_DELETE, false, false, true), R::CONSUME},
          {false, chord(WXK_DELETE, false, false, true), R::COMMIT}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyCapture capture;
        capture.start();
        for (const Step& step : c.steps) {
            // The steps of a row go to the same capture in order, because a release is judged by
            // the press before it.
            EXPECT_EQ(capture.onKey(step.keyDown, step.chord), step.reaction);
        }
        EXPECT_EQ(capture.isActive(), c.activeAfter);
    }
    // This capture was never started. Even Escape is consumed here, not reported as a cancel.
    KeyCapture idle;
    EXPECT_EQ(idle.onKey(true, chord(WXK_ESCAPE)), R::CONSUME) << "no capture, nothing passes";
}

/// The program's hotkey table in a temporary settings folder, with a few texts.
class KeyCommitTest : public ::testing::Test {
protected:
    // The global text table is replaced for the test and the former one is remembered. The
    // destructor must put it back, as m_texts ends with the fixture and the global pointer would
    // outlive it.
    KeyCommitTest() : m_texts(wxString()), m_previousTexts(languagePrefs)
    {
        preferenceMap texts;
        texts["HOTKEY_UNAVAILABLE"] = "unavailable";
        // The expected question further down is built with %s in both places, so both specifiers
        // have to produce plain text.
        texts["HOTKEY_USED"] = "%s is used for %ls.";
        texts["HOTKEY_MOVE_QUESTION"] = "Move?";
        m_texts.SetPreferences(texts);
        languagePrefs = &m_texts;
        hotkeys = std::make_unique<HotkeyManager>();
        hotkeys->init(wxString::FromUTF8(m_dir.path().string()));
    }
    ~KeyCommitTest() override { languagePrefs = m_previousTexts; }

    // Members are destroyed in reverse order, so the hotkey manager is gone before its folder.
    TempDir m_dir;
    PreferenceManager m_texts;
    PreferenceManager* m_previousTexts;
    std::unique_ptr<HotkeyManager> hotkeys;
};

TEST_F(KeyCommitTest, AssigningAChordChecksValidityAndConflicts)
{
    struct Case {
        const char* name;
        KeyChord chord;
        bool allowQ;
        std::optional<bool> answer;  // the answer to the move question, if one is expected
        KeyCommitResult result;
        const char* boldAfter;
        const char* person1After;
        bool told;
    };
    // By default bold has CTRL+66 and person 1 has ALT+49, the codes of B and 1. Choosing bold's
    // own chord counts as unchanged, not as a conflict. A fixed hotkey refuses with a message,
    // while another changeable one leads to a question. After Yes, bold holds ALT+49 and person 1
    // has no key, so a chord never belongs to both.
    const Case cases[] = {
        {"free combination",
         chord(WXK_F3, false, true),
         false,
         {},
         KeyCommitResult::STORED,
         "SHIFT+342",
         "ALT+49",
         false},
        {"its own combination",
         chord('B', true),
         false,
         {},
         KeyCommitResult::UNCHANGED,
         "CTRL+66",
         "ALT+49",
         false},
        {"plain letter",
         chord('Q'),
         false,
         {},
         KeyCommitResult::INVALID,
         "CTRL+66",
         "ALT+49",
         true},
        {"allowed plain letter",
         chord('Q'),
         true,
         {},
         KeyCommitResult::STORED,
         "81",
         "ALT+49",
         false},
        {"a fixed hotkey's combination",
         chord('C', true, true),
         false,
         {},
         KeyCommitResult::TAKEN_BY_FIXED,
         "CTRL+66",
         "ALT+49",
         true},
        {"another hotkey's combination, No", chord('1', false, false, true), false, false,
         KeyCommitResult::MOVE_DECLINED, "CTRL+66", "ALT+49", false},
        {"another hotkey's combination, Yes", chord('1', false, false, true), false, true,
         KeyCommitResult::MOVED, "ALT+49", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one manager, so the assignments stored by the row before have to be
        // undone.
        hotkeys->resetToDefaultKeys();
        KeyCapture capture;
        if (c.allowQ) {
            capture.addAllowedKeyCode('Q');
        }
        std::vector<wxString> messages;
        std::vector<wxString> questions;
        KeyCapture::Ui ui;
        ui.notify = [&](const wxString& text) { messages.push_back(text); };
        // A question that no row expects is answered with No and still recorded, so that the count
        // below exposes it.
        ui.askIfYes = [&](const wxString& text) {
            questions.push_back(text);
            return c.answer.value_or(false);
        };

        // Read before the commit: after a move, ALT+49 belongs to bold and would no longer lead to
        // the label of person 1.
        const wxString person1Label = hotkeys->getLabelForKeyString("ALT+49");
        EXPECT_EQ(capture.commit(*hotkeys, KEYID_BOLD, c.chord, ui), c.result);
        EXPECT_EQ(hotkeys->getHotkey(KEYID_BOLD), c.boldAfter);
        EXPECT_EQ(hotkeys->getHotkey(KEYID_PERSON_1), c.person1After);
        // The user is told for an invalid chord and for a fixed hotkey, with the same text.
        // Declining a move gives no message, as the user has just made that choice.
        EXPECT_EQ(messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_EQ(messages.front(), "unavailable");
        }
        // An assertion and not an expectation, because front() on an empty list is undefined.
        ASSERT_EQ(questions.size(), c.answer.has_value() ? 1u : 0u);
        if (c.answer.has_value()) {
            EXPECT_EQ(questions.front(),
                      wxString::Format("%s is used for %s.\nMove?",
                                       HotkeyManager::labelOf("ALT+49"), person1Label));
        }
    }
}

}  // namespace
