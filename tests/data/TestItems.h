/*
 * Gives tests light objects with chosen type tags. Base constructors run first, so the tag set by
 * the most derived class is the one that remains.
 */
#pragma once

#include "data/DataItem.h"
#include "data/Groupable.h"
#include "utils/TypedObject.h"

#include <string>

// Small stand-ins for the item classes of the model, tagged as the real classes are.

class PlainItem : public virtual DataItem {
public:
    int hashCode() const override { return getId(); }
    std::wstring toString() const override { return L"item " + std::to_wstring(getId()); }
};

class TestMemo : public PlainItem, public Groupable {
public:
    TestMemo() { setTag(DataItemType::MEMO, dataItemTagSet(DataItemType::MEMO)); }
};

class TestImpuls : public TestMemo {
public:
    TestImpuls() { setTag(DataItemType::AI_IMPULS, dataItemTagSet(DataItemType::AI_IMPULS)); }
};

enum class DataLockTypeForTest : std::uint64_t { LOCK = 2 };

enum class TestPassageType : std::uint64_t { PASSAGE = 2, CODING = 8, COMMENT = 16 };

class TestPassage : public virtual TypedObject<TestPassageType> {
public:
    TestPassage() { setTag(TestPassageType::PASSAGE, 3); }
    ~TestPassage() override = default;
};

class TestComment : public TestPassage {
public:
    // The second value is a bit set: 19 is 16 + 2 + 1, so a comment also counts as a PASSAGE (2).
    // For a coding, 11 is 8 + 2 + 1.
    TestComment() { setTag(TestPassageType::COMMENT, 19); }
};

class TestCoding : public TestPassage, public PlainItem {
public:
    TestCoding()
    {
        // Two tagged bases offer setTag, so each call has to name the one it means.
        TypedObject<TestPassageType>::setTag(TestPassageType::CODING, 11);
        TypedObject<DataItemType>::setTag(DataItemType::CODING,
                                          dataItemTagSet(DataItemType::CODING));
    }
};
