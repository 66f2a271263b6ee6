/*
 * Checks how document change events derive their range and compare, and in which order text events
 * sort. The sort checks pass unsorted events through sorted(), which hands them to describe(), so
 * each expectation is one string of (position,action,type) triples. The numbers are enumerator
 * values, so renumbering an enum changes the expected strings.
 */
#include "data/DocumentChangeEvent.h"
#include "data/TextEvent.h"

#include "utils/TextReplacementMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

TEST(DocumentChangeEventTest, ReplacementEventAndEquality)
{
    auto map = std::make_shared<const TextReplacementMap>(
        std::vector<TextReplacementMap::Edit>{{Range(3, 2), 4}, {Range(10, 1), 0}}, true);
    const DocumentChangeEvent replaced(nullptr, map);
    // The range runs from the start of the first edit to the end of the last: 10 + 1 - 3 = 8. The
    // edits' second values, 4 and 0, do not enter into it.
    EXPECT_EQ(replaced.getRange(), Range(3, 8));
    EXPECT_EQ(replaced.getMode(), EditMode::REPLACE);
    EXPECT_EQ(replaced.getProperty(), DocumentProperty::CONTENT);
    EXPECT_EQ(replaced.replacementMap, map);

    // Equal edits at another address: equality looks at the map pointer, not at the edits behind
    // it.
    auto sameEdits = std::make_shared<const TextReplacementMap>(*map);
    EXPECT_EQ(replaced, DocumentChangeEvent(nullptr, map));
    EXPECT_FALSE(replaced == DocumentChangeEvent(nullptr, sameEdits)) << "another map pointer";

    const DocumentChangeEvent plain(nullptr, Range(3, 8), EditMode::REPLACE,
                                    DocumentProperty::CONTENT);
    EXPECT_FALSE(plain == replaced);
    EXPECT_EQ(plain, DocumentChangeEvent(nullptr, Range(3, 8), EditMode::REPLACE,
                                         DocumentProperty::CONTENT));
}

namespace {

std::string describe(const std::vector<std::shared_ptr<TextEvent>>& events)
{
    std::string text;
    for (const auto& e : events) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely about the temporaries of one
        // long concatenation.
        text += '(';
        text += std::to_string(e->getPosition());
        text += ',';
        text += std::to_string(static_cast<int>(e->getAction()));
        text += ',';
        text += std::to_string(static_cast<int>(e->getEventType()));
        text += ')';
    }
    return text;
}

std::string sorted(std::vector<std::shared_ptr<TextEvent>> events)
{
    // No comparator is passed, so operator< on the shared pointers decides. The standard one would
    // order by address; the expected strings need one that looks at the events.
    std::stable_sort(events.begin(), events.end());
    return describe(events);
}

}  // namespace

TEST(TextEventTest, SortOrder)
{
    using A = TextEventAction;
    const auto close = A::CLOSE;
    const auto open = A::OPEN;
    // At position 5 the closing event (4) sorts before the opening one (5), although it was
    // created later.
    EXPECT_EQ(sorted({std::make_shared<StyleEvent>(9, close, Style::ITALIC),
                      std::make_shared<StyleEvent>(5, open, Style::ITALIC),
                      std::make_shared<StyleEvent>(5, close, Style::BOLD),
                      std::make_shared<StyleEvent>(0, open, Style::BOLD)}),
              "(0,5,6)(5,4,6)(5,5,6)(9,4,6)");
    EXPECT_EQ(sorted({std::make_shared<NewlineEvent>(3, A::CHAR_START),
                      std::make_shared<NewlineEvent>(4, A::CHAR_END),
                      std::make_shared<NewlineEvent>(4, A::CHAR_START),
                      std::make_shared<NewlineEvent>(5, A::CHAR_END)}),
              "(3,2,3)(4,1,3)(4,2,3)(5,1,3)");
    EXPECT_EQ(sorted({std::make_shared<StyleEvent>(2, open, Style::BOLD),
                      std::make_shared<ParagraphEvent>(2)}),
              "(2,3,4)(2,5,6)");
    // Position and action are equal here, and the types stay in the order 8, 1, 2, so the type is
    // no sort key.
    EXPECT_EQ(sorted({std::make_shared<PersonEvent>(1, open, nullptr),
                      std::make_shared<CodingEvent>(1, open, nullptr),
                      std::make_shared<CommentEvent>(1, open, nullptr)}),
              "(1,5,8)(1,5,1)(1,5,2)")
        << "equivalent events keep their order of creation";
}
