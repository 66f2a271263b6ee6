/*
 * Checks the speaker lookups of PersonRegistry and the insertion plans of PersonRangeSteps against
 * simple reference versions that scan everything. The fixture builds a text with gaps, stray marks
 * and a range of another kind, and expectLookupsAgree() asks both sides the same questions at each
 * position. The first test repeats this after each edit of a table, then after undoing and redoing
 * them all. The others cover the removal of marks that open no range, and texts that have no
 * ranges at all.
 */
#include "commands/PersonRangeSteps.h"
#include "data/PersonRegistry.h"
#include "utils/Definitions.h"

#include "commands/CommandChain.h"
#include "commands/SpeakerTexts.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

// The speaker lookups of Enter and Backspace look only at the ranges around a position. Each is
// compared here, at every position and after every edit of a table, with the same question
// answered from the document's whole list of speaker ranges.

namespace {

using Op = PersonRangeSteps::PersonRangeOp;

// The cast is unchecked, so the range must carry a PersonMetaInfo, as those from
// getSpeakerRanges() do. An anchor range passed here would be undefined behaviour.
std::shared_ptr<Person> personOf(const std::shared_ptr<MetaInfoRange>& range)
{
    return std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())->getPerson();
}

// The first range in list order that would take in a character at the position wins. Only when
// none does is the person registered for the position itself used, and null means nobody speaks
// there.
std::shared_ptr<Person> activeFromWholeList(const std::shared_ptr<Document>& doc, int position)
{
    for (const auto& range : PersonRegistry::getSpeakerRanges(doc)) {
        if (range->appendPolicyMet(Range(position, 1))) {
            return personOf(range);
        }
    }
    const auto found = PersonRegistry::getPerson(doc, position);
    return found ? *found : nullptr;
}

std::vector<int> marksWithoutRangeFromWholeList(const std::shared_ptr<Document>& doc)
{
    std::vector<int> starts;
    for (const auto& range : PersonRegistry::getSpeakerRanges(doc)) {
        starts.push_back(range->getStart());
    }
    std::vector<int> out;
    const std::wstring& content = doc->getContent();
    for (int p = 0; p < static_cast<int>(content.size()); ++p) {
        // A range has to start exactly on the mark. One that merely covers it does not count, so a
        // second mark inside a speaker's paragraph is reported too.
        if (content[p] == PERSON_CHAR &&
            std::find(starts.begin(), starts.end(), p) == starts.end()) {
            out.push_back(p);
        }
    }
    return out;
}

/// The plan worked out over the whole list, in the order the steps are given.
std::vector<Op> planFromWholeList(const std::shared_ptr<Person>& person,
                                  const std::shared_ptr<Document>& doc, Range range, bool extend)
{
    const auto ranges = PersonRegistry::getSpeakerRanges(doc);
    // An extended range grows up to the next speaker range, or to the end of the text if none
    // follows. In the fixture's text 20+1 ends at 21, where nobody speaks, and grows to 25, where
    // the last range starts. If the end lies inside an existing range, nothing is extended.
    if (extend) {
        int limit = doc->getContentLength();
        bool endInside = false;
        for (const auto& existing : ranges) {
            if (existing->getRange().inRange(range.getEnd())) {
                endInside = true;
            } else if (existing->getStart() >= range.getEnd()) {
                limit = std::min(limit, existing->getStart());
            }
        }
        if (!endInside && range.getEnd() < limit) {
            range.setLimits(range.getStart(), limit);
        }
    }
    std::vector<Op> plan;
    // Goes through the list backwards because the plans are compared step by step, so their order
    // matters as much as their content.
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
        const auto& other = *it;
        // Ranges of the same person are left out of the plan even where they overlap the new one.
        if (personOf(other) == person || !other->getRange().intersects(range)) {
            continue;
        }
        const int xs = other->getStart();
        const int xe = other->getEnd();
        Op op;
        op.existing = other;
        // What sticks out on either side survives. Putting A on 7+2 inside B's 5+6 shortens B to
        // 5+2, adds a range 9+2 for the rest and ends with A's own 7+2.
        if (xs < range.getStart() || xe > range.getEnd()) {
            op.kind = Op::MODIFY_RANGE;
            op.range = xs < range.getStart() ? Range(xs, range.getStart() - xs)
                                             : Range(range.getEnd(), xe - range.getEnd());
            plan.push_back(op);
            if (xs < range.getStart() && xe > range.getEnd()) {
                Op after;
                after.kind = Op::INSERT_RANGE;
                // The remainder reuses the existing meta info instead of naming a person, which is
                // how it differs from the final insertion.
                after.metaInfo = other->getMetaInfo();
                after.range = Range(range.getEnd(), xe - range.getEnd());
                plan.push_back(after);
            }
        } else {
            // The new range covers the old one completely, so nothing of it is left to keep.
            op.kind = Op::DELETE_RANGE;
            plan.push_back(op);
        }
    }
    // Comes last, after the steps that make room for it; its kind stays at the default of Op.
    Op insert;
    insert.person = person;
    insert.range = range;
    plan.push_back(insert);
    return plan;
}

// Turns a plan into a string that can be compared and printed, one entry per step as
// kind:start+length. The letters e, m and p tell that an existing range, a meta info or a person
// is set, not which one it is.
std::string describe(const std::vector<Op>& plan)
{
    std::string out;
    for (const Op& op : plan) {
        out += std::to_string(op.kind) + ":" + std::to_string(op.range.getStart()) + "+" +
               std::to_string(op.range.getLength()) + (op.existing ? "e" : "") +
               (op.metaInfo ? "m" : "") + (op.person ? "p" : "") + " ";
    }
    return out;
}

class SpeakerLookupTest : public SpeakerTexts {
protected:
    /// "@a b|@cd e|@fgh|@ij|@k l|@m" spoken by A, B, A, C, -, B, with an anchor range over the
    /// second and third paragraphs and a stray mark in the fifth.
    SpeakerLookupTest()
    {
        m_doc = makeText(L"@a b|@cd e|@fgh|@ij|@k@l|@m");
        m_a = addPerson(m_doc, L"A");
        m_b = addPerson(m_doc, L"B");
        m_c = addPerson(m_doc, L"C");
        speak(m_a, m_doc, 0, 5);
        speak(m_b, m_doc, 5, 6);
        speak(m_a, m_doc, 11, 5);
        speak(m_c, m_doc, 16, 4);
        speak(m_b, m_doc, 25, 2);
        // The fifth paragraph fell to A; it is left without a speaker.
        for (const auto& range : PersonRegistry::getSpeakerRanges(m_doc)) {
            // Removing this range leaves the marks at 20 and 22 without one, which the tests below
            // count on.
            if (range->getStart() == 20) {
                PassageRegistry::remove(range);
            }
        }
        const auto anchor =
            std::make_shared<AnchorMetaInfo>(std::wstring(L"ref"), m_doc->getProject());
        // Covers 5 to 15, across the border between two speakers at 11, so the lookups meet a
        // range that belongs to no speaker.
        PassageRegistry::createMetaInfoRange(m_doc, Range(5, 10), anchor);
    }

    void expectLookupsAgree(const std::string& stage)
    {
        const std::wstring shown = notation(m_doc->getContent());
        SCOPED_TRACE(stage + " in " + std::string(shown.begin(), shown.end()));
        const std::vector<int> withoutRange = marksWithoutRangeFromWholeList(m_doc);
        EXPECT_EQ(PersonRegistry::getMarksWithoutSpeakerRange(m_doc), withoutRange);
        const int length = m_doc->getContentLength();
        // Includes the position behind the last character, where the caret can stand too.
        for (int p = 0; p <= length; ++p) {
            for (int extent : {0, 3, 9}) {
                std::vector<int> within;
                // Both ends count: from 19 with extent 3 the marks at 20 and 22 are both found,
                // and extent 0 still finds a mark at p itself. The extent may reach past the end
                // of the text.
                std::copy_if(withoutRange.begin(), withoutRange.end(), std::back_inserter(within),
                             [p, extent](int mark) { return mark >= p && mark <= p + extent; });
                EXPECT_EQ(PersonRegistry::getMarksWithoutSpeakerRange(m_doc, Range(p, extent)),
                          within)
                    << "marks from " << p << " to " << p + extent;
            }
            const auto active = PersonRegistry::getActivePersonAtCaret(m_doc, p);
            EXPECT_EQ(active ? *active : nullptr, activeFromWholeList(m_doc, p))
                << "position " << p;
            for (int extent : {0, 1, 4}) {
                // Cut off at the end of the text, unlike the extents above, so at the last
                // position the range is always empty.
                const Range range(p, std::min(extent, length - p));
                for (const auto& person : {m_a, m_b, m_c}) {
                    for (bool extend : {false, true}) {
                        const auto plan =
                            PersonRangeSteps::planInsertPersonRange(person, m_doc, range, extend);
                        EXPECT_EQ(describe(plan),
                                  describe(planFromWholeList(person, m_doc, range, extend)))
                            << "range " << p << "+" << range.getLength() << " of "
                            << std::string(person->getName().begin(), person->getName().end())
                            << (extend ? " extended" : "");
                    }
                }
            }
        }
    }

    std::shared_ptr<Text> m_doc;
    std::shared_ptr<Person> m_a;
    std::shared_ptr<Person> m_b;
    std::shared_ptr<Person> m_c;
};

TEST_F(SpeakerLookupTest, LocalLookupsAgreeWithTheWholeListThroughEdits)
{
    // The text has seven marks but five ranges; the two left over are the ones expected next.
    ASSERT_EQ(speakers(m_doc).size(), 5U);
    EXPECT_EQ(PersonRegistry::getMarksWithoutSpeakerRange(m_doc), (std::vector<int>{20, 22}));
    expectLookupsAgree("as made");

    struct Edit {
        const char* name;
        std::function<void(const std::shared_ptr<Text>&)> apply;
    };
    // A negative position counts from the end of the content.
    const auto at = [](const std::shared_ptr<Text>& doc, int position) {
        // With 27 characters -1 gives 27, the place to append at, and -2 gives 26, the last
        // character. It is worked out when the edit runs, since earlier edits change the length.
        return position < 0 ? doc->getContentLength() + 1 + position : position;
    };
    const auto insert = [at](int position, const wchar_t* text) {
        // Keeps only the pointer to the text, which must outlive the edit; the string literals in
        // the table do.
        return [at, position, text](const std::shared_ptr<Text>& doc) {
            DocumentCommand::createInsertTextCommand(doc, at(doc, position),
                                                     SpeakerTexts::expand(text), {})
                ->execute();
        };
    };
    const auto remove = [at](int position, int length) {
        return [at, position, length](const std::shared_ptr<Text>& doc) {
            DocumentCommand::createDeleteContentCommand(doc, Range(at(doc, position), length))
                ->execute();
        };
    };
    // The edits add up, so each position refers to the text as the edits before it left it: the 1
    // in "mark deleted" already counts the x typed at the start.
    const Edit edits[] = {
        {"typed at the start", insert(0, L"x")},
        {"typed at a speaker's end", insert(5, L"yy")},
        {"typed on a mark", insert(8, L"z")},
        {"paragraph split in the middle", insert(14, L"|")},
        {"typed at the end", insert(-1, L"end")},
        {"mark deleted", remove(1, 1)},
        {"paragraph sign between speakers deleted", remove(5, 1)},
        {"two paragraphs deleted across speakers", remove(8, 9)},
        {"last character deleted", remove(-2, 1)},
    };
    for (const Edit& edit : edits) {
        edit.apply(m_doc);
        expectLookupsAgree(edit.name);
    }
    // One undo per edit, so each edit must be exactly one step in the history; otherwise this
    // would stop short or reach too far back.
    for (std::size_t k = 0; k < std::size(edits); ++k) {
        undo();
    }
    expectLookupsAgree("all undone");
    EXPECT_EQ(PersonRegistry::getMarksWithoutSpeakerRange(m_doc), (std::vector<int>{20, 22}));
    for (std::size_t k = 0; k < std::size(edits); ++k) {
        redo();
    }
    expectLookupsAgree("all redone");
}

TEST_F(SpeakerLookupTest, AfterADeletionTheMarksAroundItThatOpenNoRangeGo)
{
    // The fifth paragraph's mark and the stray one beside it open no range.
    struct Case {
        const char* name;
        int position;
        std::vector<int> left;
    };
    // Marks are dropped in the paragraph of the position and in those next to it. Position 27 lies
    // in the last paragraph, whose neighbour is the fifth.
    const Case cases[] = {
        {"in the first paragraph: the others are not looked at", 2, {20, 22}},
        {"in the fourth paragraph: the fifth is its neighbour", 17, {}},
        {"in the fifth paragraph", 23, {}},
        {"at the end", 27, {}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        CommandChain chain(m_project, -1);
        PersonCommand::chainDeleteUnnecessaryPersonMarkers(chain, m_doc, each.position);
        chain.execute();
        EXPECT_EQ(PersonRegistry::getMarksWithoutSpeakerRange(m_doc), each.left);
        if (each.left.empty()) {
            // Of the seven marks only 20 and 22 go; the five that open a range must stay.
            EXPECT_EQ(m_doc->getPersonCharPositions().size(), 5U);
            // Brings the marks back so that the next case starts from the same text. The first
            // case deletes none and has nothing to take back.
            undo();
        }
        EXPECT_EQ(PersonRegistry::getMarksWithoutSpeakerRange(m_doc), (std::vector<int>{20, 22}));
    }
}

TEST_F(SpeakerLookupTest, MarksWithoutRangeOfTextsWithoutRanges)
{
    const auto bare = makeText(L"@a|b@|@", L"U");
    // Without speakers every mark is reported, also one in the middle of a paragraph and one that
    // is the last character.
    EXPECT_EQ(PersonRegistry::getMarksWithoutSpeakerRange(bare), (std::vector<int>{0, 4, 6}));
    EXPECT_TRUE(PersonRegistry::getMarksWithoutSpeakerRange(makeText(L"", L"E")).empty());
    EXPECT_TRUE(PersonRegistry::getMarksWithoutSpeakerRange(nullptr).empty());
}

}  // namespace
