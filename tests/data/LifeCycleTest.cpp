/*
 * Tests the created and modified times of an item: parsing ISO text, converting it to UTC and
 * printing it without an offset. Text that is not accepted must leave the earlier time in place.
 */
#include "data/LifeCycle.h"

#include <gtest/gtest.h>

TEST(LifeCycleTest, ReadsIsoTimesIntoUtc)
{
    struct Case {
        const char* text;
        const char* created;  // nullptr: the time stays
    };
    // The offset is subtracted: 10:30 at +02:00 is 08:30 UTC, and 10:30 at -01:30 is 12:00, with
    // the fraction dropped. Text without an offset counts as UTC.
    const Case cases[] = {
        {"2024-05-01T10:30:00+02:00", "2024-05-01T08:30:00"},
        {"2024-05-01T10:30:00Z", "2024-05-01T10:30:00"},
        {"2024-05-01T10:30:00", "2024-05-01T10:30:00"},
        {"2024-05-01T10:30:00.123456-0130", "2024-05-01T12:00:00"},
        {"2024-12-31T23:30:00-01:00", "2025-01-01T00:30:00"},
        {"1999-12-31T23:59:59Z", nullptr},
        {"no date", nullptr},
        {"", nullptr},
        {"2024-02-30T10:00:00", nullptr},
        {"2024-05-01T25:00:00", nullptr},
        {"2024-05-01T10:30:00+02:00 trailing", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LifeCycle item;
        // A known starting time makes a refused text visible, since the item must still show it.
        item.setCreated("2020-01-01T00:00:00Z");
        item.setCreated(c.text);
        EXPECT_EQ(item.getCreatedString(), c.created ? c.created : "2020-01-01T00:00:00");
    }
}

TEST(LifeCycleTest, BothTimesAreTheConstructionTime)
{
    LifeCycle item;
    EXPECT_EQ(item.getCreated(), item.getModified());
    item.setModified("2024-05-01T08:30:00Z");
    EXPECT_EQ(item.getModifiedString(), "2024-05-01T08:30:00");
    item.updateModified();
    EXPECT_GE(item.getModified(), item.getCreated());
}
