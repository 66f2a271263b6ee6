/*
 * Tests how a text is fetched from a language table: what a missing key returns, how often it is
 * reported, and whether a returned text is independent of the table. Reported keys are remembered
 * between calls, so the tests use differently numbered keys to stay out of each other's way.
 */
#include "lang/TextLookup.h"

#include "lang/TextTables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts matches that do not overlap. `needle` must not be empty, or the search would stay at one
// position forever.
std::size_t occurrences(const std::string& haystack, const std::string& needle)
{
    std::size_t count = 0;
    for (std::size_t pos = haystack.find(needle); pos != std::string::npos;
         pos = haystack.find(needle, pos + needle.size())) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(TextLookupTest, UnknownKeyGivesEmptyTextAndIsLoggedOnce)
{
    const preferenceMap table = get_en_lang();
    // Both lookups run inside one capture, so a second report would raise the count to 2.
    testing::internal::CaptureStderr();
    const wxString first = lookupText(table, "NO_SUCH_TEXT_KEY_1");
    const wxString second = lookupText(table, "NO_SUCH_TEXT_KEY_1");
    const std::string logged = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(occurrences(logged, "Text key not found: NO_SUCH_TEXT_KEY_1"), 1u) << logged;
}

TEST(TextLookupTest, EachMissingKeyIsReportedOnItsOwn)
{
    EXPECT_TRUE(reportMissingTextKey("NO_SUCH_TEXT_KEY_2"));
    EXPECT_FALSE(reportMissingTextKey("NO_SUCH_TEXT_KEY_2"));
    EXPECT_TRUE(reportMissingTextKey("NO_SUCH_TEXT_KEY_3"));
    // Keys differ by case, so the lower-case spelling counts as new.
    EXPECT_TRUE(reportMissingTextKey("no_such_text_key_2"));
}

TEST(TextLookupTest, LookupBeforeTheTableIsFilledGivesEmptyText)
{
    EXPECT_TRUE(lookupText(preferenceMap(), "ABOUT").empty());
}

TEST(TextLookupTest, LookupsReturnSeparateCopies)
{
    preferenceMap table = get_en_lang();
    wxString first = lookupText(table, std::string("COPY_HINT"));
    const wxString second = lookupText(table, L"COPY_HINT");
    // Without the placeholder the Replace below would change nothing and the test would prove
    // nothing.
    ASSERT_NE(first.Find("%hotkey%"), wxNOT_FOUND);

    first.Replace("%hotkey%", "Ctrl+C");
    EXPECT_NE(second.Find("%hotkey%"), wxNOT_FOUND);
    EXPECT_EQ(table.find("COPY_HINT")->second, second);
}
