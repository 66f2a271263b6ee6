/*
 * Checks the text preparation for message dialogs: sanitize() reduces markup to what a label
 * shows, and paragraphs() splits the text at line breaks and cleans each piece in the same way.
 */
#include "gui/dialogs/MessageText.h"

#include <gtest/gtest.h>

TEST(MessageTextTest, EmphasisSurvivesOtherMarkupGoes)
{
    struct Case {
        const char* name;
        wxString text;
        wxString expected;
    };
    // Entities are decoded without a second pass over the result: "&lt;y&gt;" ends as "<y>" and is
    // not removed as a tag.
    const Case cases[] = {
        {"emphasis kept", "a <em>b</em> c", "a <em>b</em> c"},
        {"bold removed", "a <b>b</b> c", "a b c"},
        {"entities decoded", "x &lt;y&gt; &amp; z", "x <y> & z"},
        {"mail link becomes its address", "write to <a href=\"mailto:help@example.org\">us</a>",
         "write to help@example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageText::sanitize(c.text), c.expected);
    }
}

TEST(MessageTextTest, LineBreaksSplitIntoParagraphsWithoutEmptyOnes)
{
    struct Case {
        const char* name;
        wxString text;
        std::vector<wxString> expected;
    };
    // Empty pieces are dropped, so "\none\n" gives one paragraph and an empty text gives none.
    const Case cases[] = {
        {"one line", "Hello", {"Hello"}},
        {"two breaks in a row", "one\n\ntwo", {"one", "two"}},
        {"leading and trailing breaks", "\none\n", {"one"}},
        {"empty", "", {}},
        {"markup between lines", "<b>one</b>\n<em>two</em>", {"one", "<em>two</em>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageText::paragraphs(c.text), c.expected);
    }
}
