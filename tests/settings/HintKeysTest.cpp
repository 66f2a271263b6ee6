/*
 * Checks how a remembered hint answer travels through the preferences. `remember` stores the key
 * with value 1 and the chosen action under the key plus "_ACTION"; `isSuppressed` then reads the
 * first entry and `savedOrDefaultAction` the second. The two entries are independent, so each may
 * exist without the other.
 */
#include "settings/HintKeys.h"

#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class HintKeysTest : public ::testing::Test {
protected:
    HintKeysTest() : m_prefs(wxString::FromUTF8((m_dir / "prefs.pref").string())) {}

    // Declared before `m_prefs`, whose initializer builds its file path from this folder.
    TempDir m_dir;
    PreferenceManager m_prefs;
};

}  // namespace

TEST_F(HintKeysTest, RememberedAnswerIsStoredInTheFileAndSuppressesTheMessage)
{
    EXPECT_FALSE(HintKeys::isSuppressed(&m_prefs, "COPY_HINT"));

    HintKeys::remember(&m_prefs, "COPY_HINT", 5104);

    const std::string file = m_dir.readFile("prefs.pref");
    EXPECT_NE(file.find("COPY_HINT=1"), std::string::npos) << file;
    EXPECT_NE(file.find("COPY_HINT_ACTION=5104"), std::string::npos) << file;
    EXPECT_TRUE(HintKeys::isSuppressed(&m_prefs, "COPY_HINT"));
    EXPECT_EQ(HintKeys::savedOrDefaultAction(&m_prefs, "COPY_HINT", 5100), 5104);
}

TEST_F(HintKeysTest, AnswerFallsBackWithoutAnActionKey)
{
    m_prefs.ChangePref("SET_ONLY", true);
    m_prefs.ChangePref("OTHER_ACTION", 5103);
    struct Case {
        const char* name;
        const PreferenceManager* prefs;
        wxString key;
        bool suppressed;
    };
    // Suppression and action part ways in the first row: SET_ONLY is set, so the message is
    // suppressed, yet without SET_ONLY_ACTION the passed default 5104 comes back.
    const Case cases[] = {
        {"key set, no action", &m_prefs, "SET_ONLY", true},
        {"key unset", &m_prefs, "UNKNOWN", false},
        {"empty key", &m_prefs, "", false},
        {"no store", nullptr, "SET_ONLY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HintKeys::isSuppressed(c.prefs, c.key), c.suppressed);
        EXPECT_EQ(HintKeys::savedOrDefaultAction(c.prefs, c.key, 5104), 5104);
    }
    // An "_ACTION" entry counts even without its key: it is the stored answer.
    EXPECT_EQ(HintKeys::savedOrDefaultAction(&m_prefs, "OTHER", 5104), 5103);
}

TEST_F(HintKeysTest, EmptyKeyIsNeverRemembered)
{
    HintKeys::remember(&m_prefs, "", 5104);
    EXPECT_FALSE(m_prefs.keyExists("_ACTION"));
    EXPECT_FALSE(m_prefs.keyExists(""));
}
