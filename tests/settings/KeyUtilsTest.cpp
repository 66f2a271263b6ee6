/*
 * Compares the text that KeyUtils gives for a key code, alone and behind modifier flags, with
 * fixed tables. Both tests trace the current row, so a failing one can be told apart while the
 * rest still run. A code without a name gives empty text rather than an error.
 */
#include "settings/KeyUtils.h"

#include <gtest/gtest.h>

TEST(KeyUtilsTest, NamesOfKeyCodes)
{
    struct Case {
        int code;
        wxString name;
    };
    const Case cases[] = {
        {8, "BACKSPACE"},
        {9, "TAB"},
        {13, "ENTER"},
        {32, "SPACE"},
        {127, "DEL"},
        {314, wxString(wxUniChar(0x2190))},
        {317, wxString(wxUniChar(0x2193))},
        {324, "NUM 0"},
        {333, "NUM 9"},
        {334, "*"},
        {335, "+"},
        {337, "-"},
        {339, "/"},
        {340, "F1"},
        {351, "F12"},
        {363, "F24"},
        {369, "NUM TAB"},
        {370, "NUM ENTER"},
        {376, "NUM " + wxString(wxUniChar(0x2190))},
        {379, "NUM " + wxString(wxUniChar(0x2193))},
        {387, "NUM *"},
        {388, "NUM +"},
        {390, "NUM -"},
        {392, "NUM /"},
        {65, "A"},
        {44, ","},
        {97, "a"},
        {27, ""},
        {322, ""},
        {336, ""},
        {338, ""},
        {0, ""},
        {-5, ""},
        {128, ""},
        {364, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyUtils::keyCodeToString(c.code), c.name);
    }
    // The rows above mostly probe the ends of runs, so the size guards what lies between: 314-317,
    // 324-333, 340-363 and 376-379 make 4 + 10 + 24 + 4 = 42, and 15 single codes bring it to 57.
    EXPECT_EQ(KeyUtils::createKeyCodeStringTable().size(), 57u);
}

TEST(KeyUtilsTest, PrefixIsAlwaysCtrlShiftAlt)
{
    struct Case {
        int code;
        bool ctrl, shift, alt;
        const char* prefix;
        const char* text;
    };
    const Case cases[] = {
        {67, true, true, false, "CTRL+SHIFT+", "CTRL+SHIFT+C"},
        {67, false, false, false, "", "C"},
        {322, true, false, false, "CTRL+", "CTRL+"},
        {8, false, true, true, "SHIFT+ALT+", "SHIFT+ALT+BACKSPACE"},
        {340, true, true, true, "CTRL+SHIFT+ALT+", "CTRL+SHIFT+ALT+F1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Filled beforehand to show that the argument is overwritten, not appended to: code 67
        // without modifiers must leave it empty.
        wxString prefix = "stale";
        EXPECT_EQ(KeyUtils::keyCodeToString(c.code, c.ctrl, c.shift, c.alt, prefix), c.text);
        EXPECT_EQ(prefix, c.prefix);
    }
}
