/*
 * Feeds characters with explicit millisecond times into `DropDownTypeAhead`, so no window or real
 * clock is needed, then looks up the collected text among the option titles.
 */
#include "gui/popups/DropDownTypeAhead.h"
#include "gui/painted/DropDownOption.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DropDownTypeAheadTest, KeysWithinHalfASecondExtendTheBufferAndMatchIgnoringCase)
{
    DropDownOption alpha("alpha");
    DropDownOption beta("Beta");
    DropDownOption bell("Bell");
    // Beta stands before Bell on purpose: "b" and "be" fit both, and the earlier one must win.
    const std::vector<DropDownOption*> options{&alpha, &beta, &bell};
    struct Key {
        wxChar c;
        long time;
    };
    struct Case {
        const char* name;
        std::vector<Key> keys;
        const char* buffer;
        DropDownOption* match;
    };
    // 1500 - 1000 = 500 still extends the buffer; at 1501 it restarts as "e", which starts no
    // title.
    const Case cases[] = {
        {"b then e within 500 ms", {{'b', 1000}, {'e', 1500}}, "be", &beta},
        {"501 ms apart starts anew", {{'b', 1000}, {'e', 1501}}, "e", nullptr},
        {"the earliest option wins", {{'b', 1000}}, "b", &beta},
        {"b, e, l picks Bell", {{'b', 1000}, {'e', 1200}, {'l', 1400}}, "bel", &bell},
        {"a capital finds a lower-case title", {{'A', 1000}}, "A", &alpha},
        {"no title starts so", {{'x', 1000}}, "x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DropDownTypeAhead typeAhead;
        for (const Key& key : c.keys) {
            typeAhead.type(key.c, key.time);
        }
        EXPECT_EQ(typeAhead.getTypedText(), c.buffer);
        EXPECT_EQ(DropDownTypeAhead::findMatch(options, typeAhead.getTypedText()), c.match);
    }
    // Empty text finds nothing, although every title trivially starts with it.
    EXPECT_EQ(DropDownTypeAhead::findMatch(options, ""), nullptr);
}
