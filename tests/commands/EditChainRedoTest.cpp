/*
 * Runs a chain of one text edit and later passage steps, then undoes and redoes it twice and
 * compares the state each time. The comparison is double: describe writes content and ranges as a
 * string, which shows wrong or duplicate passages, and objects lists their addresses, which shows
 * a passage that looks right but was made anew. A final case does the same for a merging edit
 * without later steps.
 */
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"

#include "commands/SpeakerTexts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A chain whose first step edits the text and whose later steps act on the passages that edit
// left behind: the edit merges ranges into a new object, so the later steps hold that object.
// Redo runs the edit again; it must make the very same object, or the later steps act on a
// passage that is no longer stored and leave a duplicate behind (and a stray one after the
// next undo).

namespace {

class EditChainRedoTest : public SpeakerTexts {
protected:
    /// The passages of the text in position order: content, then "C[0,8)" for a speaker range
    /// of C or "#A[0,4)" for a coding of code A.
    static std::wstring describe(const std::shared_ptr<Text>& text)
    {
        static_cast<void>(speakers(text));  // reports overlapping speaker ranges
        std::wstring out = notation(text->getContent());
        for (const auto& passage : PassageRegistry::getPassages(text)) {
            out += L' ';
            // The dynamic type decides how a passage is written. A metadata range that holds no
            // person appears as "?", so an unexpected one shows up in the string instead of being
            // dropped.
            if (const auto* coding = dynamic_cast<const Coding*>(passage.get())) {
                out += L'#' + coding->getCode()->getName();
            } else if (const auto* range = dynamic_cast<const MetaInfoRange*>(passage.get())) {
                const auto* person =
                    dynamic_cast<const PersonMetaInfo*>(range->getMetaInfo().get());
                out += person != nullptr ? person->getPerson()->getName() : L"?";
            }
            out += L'[' + std::to_wstring(passage->getStart()) + L',' +
                   std::to_wstring(passage->getEnd()) + L')';
        }
        return out;
    }
    // The pointers are only compared with one another and not followed, and they come in the same
    // order as the passages in describe.
    static std::vector<const Passage*> objects(const std::shared_ptr<Text>& text)
    {
        std::vector<const Passage*> out;
        for (const auto& passage : PassageRegistry::getPassages(text)) {
            out.push_back(passage.get());
        }
        return out;
    }
    // Gives null if no speaker range covers the position. The cases call it after the edit, when
    // position 0 lies in the merged range.
    static std::shared_ptr<MetaInfoRange> speakerRangeAt(const std::shared_ptr<Text>& text,
                                                         int position)
    {
        for (const auto& range : PersonRegistry::getSpeakerRanges(text)) {
            if (range->getRange().inRange(position)) {
                return range;
            }
        }
        return nullptr;
    }
    /// Two turns of C in one paragraph, split at `position`.
    std::shared_ptr<Person> twoTurnsOfC(const std::shared_ptr<Text>& text, int position)
    {
        const auto c = addPerson(text, L"C");
        speak(c, text, 0);
        // The split runs in a chain of its own, so it is an undo step apart from the chain under
        // test: one undo in the loop returns to the two ranges and not to the state before the
        // split.
        CommandChain split(m_project, -1);
        PersonRangeSteps::chainSplitPersonRangeAt(split, speakerRangeAt(text, 0), position);
        split.execute();
        return c;
    }
};

}  // namespace

// Each case starts from two neighbouring ranges, lets the edit merge them and then changes the
// merged one. The expected string describes the state after both, and the undo and redo rounds are
// measured against the states recorded around the chain.
TEST_F(EditChainRedoTest, LaterStepsFindTheRangesTheEditMergedAgainOnRedo)
{
    using Text_ = std::shared_ptr<Text>;
    struct Case {
        const char* name;
        std::wstring content;
        /// Speakers and codings before the chain.
        std::function<void(const Text_&)> setup;
        /// The chain's first step: the edit.
        std::function<std::shared_ptr<Command>(const Text_&)> edit;
        /// Planned on the state the edit left.
        std::function<void(CommandChain&, const Text_&)> then;
        std::wstring after;
    };
    // Shared by the steps of a case: setup assigns them and the later step reads them through its
    // reference capture, so setup must have run first.
    std::shared_ptr<Person> c;
    std::shared_ptr<Person> d;
    std::shared_ptr<Code> a;
    // Turns "@abc|de" with C[0,5) C[5,7) into "@abc|@de" with one range C[0,8).
    const auto insertMarkAt5 = [](const Text_& text) {
        return DocumentCommand::createInsertTextCommand(text, 5, expand(L"@"), {});
    };
    // Removes the separator at 3 and the mark at 4 from "@ab|@cd", which leaves "@abcd" with five
    // characters and C[0,5).
    const auto deleteJoint = [](const Text_& text) {
        return DocumentCommand::createDeleteContentCommand(text, Range(3, 2));
    };
    const Case cases[] = {
        {"insert merges, the speaker's range is given again", L"@abc|de",
         [&](const Text_& text) { c = twoTurnsOfC(text, 5); }, insertMarkAt5,
         [&](CommandChain& chain, const Text_& text) {
             // The range [5,6) already lies inside the merged C[0,8), so giving it to C again must
             // leave one range and not add a second.
             PersonRangeSteps::chainInsertPersonRange(chain, c, text, Range(5, 1),
                                                      MergeIntent{1, 1});
         },
         L"@abc|@de C[0,8)"},
        {"insert merges, the merged range is deleted", L"@abc|de",
         [&](const Text_& text) { c = twoTurnsOfC(text, 5); }, insertMarkAt5,
         [&](CommandChain& chain, const Text_& text) {
             PersonRangeSteps::chainDeletePersonRange(chain, speakerRangeAt(text, 0));
         },
         L"@abc|@de"},
        {"insert merges, the merged range is split", L"@abc|de",
         [&](const Text_& text) { c = twoTurnsOfC(text, 5); }, insertMarkAt5,
         [&](CommandChain& chain, const Text_& text) {
             PersonRangeSteps::chainSplitPersonRangeAt(chain, speakerRangeAt(text, 0), 5);
         },
         L"@abc|@de C[0,5) C[5,8)"},
        {"insert merges, another speaker takes the middle of the merged range", L"@abc|de",
         [&](const Text_& text) {
             c = twoTurnsOfC(text, 5);
             d = addPerson(text, L"D");
         },
         insertMarkAt5,
         [&](CommandChain& chain, const Text_& text) {
             // D takes [2,4) out of C[0,8), which leaves C on both sides: [0,2) and [4,8).
             PersonRangeSteps::chainInsertPersonRange(chain, d, text, Range(2, 2),
                                                      MergeIntent{0, 0});
         },
         L"@abc|@de C[0,2) D[2,4) C[4,8)"},
        {"deletion merges, another speaker takes the tail of the merged range", L"@ab|@cd",
         [&](const Text_& text) {
             c = twoTurnsOfC(text, 4);
             d = addPerson(text, L"D");
         },
         deleteJoint,
         [&](CommandChain& chain, const Text_& text) {
             PersonRangeSteps::chainInsertPersonRange(chain, d, text, Range(3, 2),
                                                      MergeIntent{0, 0});
         },
         L"@abcd C[0,3) D[3,5)"},
        {"deletion merges two codings, a new coding joins the merged one", L"abcdefghij",
         [&](const Text_& text) {
             a = Code::create(L"A", m_project);
             PassageCommand::executeNewCoding(text, Range(0, 4), a);
             PassageCommand::executeNewCoding(text, Range(5, 4), a);
         },
         [](const Text_& text) {
             return DocumentCommand::createDeleteContentCommand(text, Range(4, 1));
         },
         [&](CommandChain& chain, const Text_& text) {
             // The call needs somewhere to put the coding; the result is read from the registry
             // instead. Deleting position 4 joins [0,4) and [5,9) to [0,8), and the new coding at
             // 8 extends that to [0,9).
             std::shared_ptr<Coding> ignored;
             PassageCommand::chainNewCoding(chain, text, Range(8, 1), a, ignored);
         },
         L"abcdfghij #A[0,9)"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto text = makeText(test.content);
        test.setup(text);
        const std::wstring before = describe(text);
        // Taken before the chain, so that undo is held to bringing back the original objects and
        // not equal copies.
        const auto beforeObjects = objects(text);

        CommandChain chain(m_project, -1);
        // The edit is executed as part of the bundle and must come before the deferred part.
        chain.addToBundle([&](Command* head) { head->executeAndBundleWith(test.edit(text)); });
        // Deferred because the steps look up the passages of the text. Planned earlier,
        // speakerRangeAt(text, 0) would find C[0,5) instead of the merged C[0,8).
        chain.addDeferred([&](CommandChain& nested) { test.then(nested, text); });
        chain.execute();
        const std::wstring after = describe(text);
        const auto afterObjects = objects(text);
        EXPECT_EQ(after, test.after);

        // The second round starts from a state that a redo produced, so a passage left behind by
        // the first redo shows up here at the latest.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            undo();
            EXPECT_EQ(describe(text), before);
            EXPECT_EQ(objects(text), beforeObjects);
            redo();
            EXPECT_EQ(describe(text), after);
            EXPECT_EQ(objects(text), afterObjects);
        }
    }
}

// Narrows the matter to the edit alone: if this case fails, the chain cases above fail for the
// same reason and not because of their later steps.
TEST_F(EditChainRedoTest, RedoOfAMergingEditAloneRestoresTheSameMergedRange)
{
    const auto text = makeText(L"@abc|de");
    twoTurnsOfC(text, 5);
    DocumentCommand::createInsertTextCommand(text, 5, expand(L"@"), {})->execute();
    ASSERT_EQ(describe(text), L"@abc|@de C[0,8)");
    // Holding the shared pointer keeps the merged range alive through the undo, so no new object
    // can get its address and the comparison after the redo is reliable.
    const auto merged = speakerRangeAt(text, 0);
    undo();
    EXPECT_EQ(describe(text), L"@abc|de C[0,5) C[5,7)");
    redo();
    EXPECT_EQ(speakerRangeAt(text, 0), merged);
    EXPECT_EQ(describe(text), L"@abc|@de C[0,8)");
}
