// One speaker's consecutive turns, made by the commands a user reaches, survive a save and the
// next opening: every mark the text shows is still there, with its own range and its speaker.
#include "commands/AssignPersonCommand.h"
#include "commands/CommandChain.h"
#include "commands/ProjectSnapshotCommand.h"
#include "commands/SpeakerTexts.h"
#include "data/DocRange.h"
#include "data/Selection.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "import/Q7ProjectLoader.h"
#include "import/TextImportHooks.h"
#include "import/XmlTestSupport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs editing commands on a text of three short turns and checks after each that marks and
// speaker ranges still pair up, in memory and after a trip through a file. Each row of the table
// names the speakers, an action and the number of marks it should leave. The action is checked,
// then undone and redone where it has an undo, with a save and a reopening after each step. The
// reopened text must equal the one in memory in content and in the speaker of each mark. The
// actions use fixed positions, so they depend on the turns starting at 0, 6 and 12.
class SpeakerTurnsRoundTripTest : public SpeakerTexts {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }

    /// The speaker of each mark, by the range that covers it.
    static std::map<int, std::wstring> speakerOfEachMark(const std::shared_ptr<Text>& text)
    {
        std::map<int, std::wstring> out;
        const auto ranges = PersonRegistry::getSpeakerRanges(text);
        for (const int mark : text->getPersonCharPositions()) {
            // The empty name is set first, so a mark that no range covers still appears in the map
            // and shows up in a comparison.
            out[mark] = L"";
            for (const auto& range : ranges) {
                if (range->getRange().inRange(mark)) {
                    out[mark] = std::static_pointer_cast<PersonMetaInfo>(range->getMetaInfo())
                                    ->getPerson()
                                    ->getName();
                    break;
                }
            }
        }
        return out;
    }

    /// Each mark opens a range, and no range holds a mark after its start.
    static void expectOneRangePerTurn(const std::shared_ptr<Text>& text)
    {
        // Catches ranges of one speaker that were joined while their marks stayed. If turns at 0
        // and 6 shared one range from 0 to 12, the loop would meet the second mark at 6. The end
        // is exclusive, so the mark of the next turn is not looked at.
        for (const auto& range : PersonRegistry::getSpeakerRanges(text)) {
            EXPECT_TRUE(text->isPersonCharAt(range->getStart())) << range->getStart();
            for (int p = range->getStart() + 1; p < range->getEnd(); ++p) {
                EXPECT_FALSE(text->isPersonCharAt(p)) << "a mark inside a range at " << p;
            }
        }
        for (const int mark : text->getPersonCharPositions()) {
            EXPECT_TRUE(PersonRegistry::getPerson(text, mark).has_value()) << mark;
        }
    }

    /// Saves a snapshot of the project as Ctrl+S does, opens the file into a new project and
    /// compares the text with `text`.
    void expectKeptBySaveAndReopen(const std::shared_ptr<Text>& text, const char* when)
    {
        SCOPED_TRACE(when);
        // The snapshot is taken from m_project, so the text passed in must belong to that project.
        const auto snapshot = ProjectSnapshotCommand::createForProjectFile(m_project);
        snapshot->fire();
        const auto file = m_dir.path() / "turns.q7project";
        ASSERT_TRUE(Q7ProjectXmlBuilder::writeProjectFile(snapshot->getSnapShotProject(), file));
        ProjectRegistry::remove(snapshot->getSnapShotProject());

        const auto project = ProjectRegistry::create();
        Q7ProjectLoader loader(project);
        ASSERT_TRUE(loader.loadProject(file));
        std::shared_ptr<Text> loaded;
        for (const auto& each : DocumentRegistry::getAllTexts(project)) {
            // Matches by name, since the loaded text is a new object in another project.
            loaded = each->getName() == text->getName() ? each : loaded;
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(notation(loaded->getContent()), notation(text->getContent()));
        EXPECT_EQ(speakerOfEachMark(loaded), speakerOfEachMark(text));
        expectOneRangePerTurn(loaded);
        // A file written by the program itself must be read without repairs; a warning here would
        // mean that saving had put ranges off their marks.
        EXPECT_TRUE(loader.getResult().getWarnings().empty());
        EXPECT_FALSE(loader.getResult().changesTheFile());
        ProjectRegistry::remove(project);
    }

    TempDir m_dir;
};

TEST_F(SpeakerTurnsRoundTripTest, OneSpeakersTurnsKeepTheirMarksThroughSaveAndReopen)
{
    // The text "@aaaa|@bbbb|@cccc" with the speakers of its three turns; then the action.
    struct Case {
        const char* name;
        // One letter for each turn, in text order. An empty string leaves the turns without
        // speakers, for the row that assigns them itself.
        const wchar_t* speakers;
        std::function<void(SpeakerTurnsRoundTripTest&, const std::shared_ptr<Text>&)> act;
        std::size_t marksAfter;
        bool undoable = true;
    };
    using Self = SpeakerTurnsRoundTripTest;
    const auto person = [](const std::shared_ptr<Text>& text, const wchar_t* name) {
        return PersonRegistry::findPersonByName(text, name);
    };
    const Case cases[] = {
        {"a range inserted next to the speaker's turns, joining always", L"ABA",
         [&](Self&, const auto& text) {
             // Range takes start and length, so this is the middle turn, 6 to 12. Afterwards all
             // three turns belong to A, yet even with joining asked for, the three marks must
             // stay.
             PersonRangeSteps::executeInsertPersonRange(person(text, L"A"), text, Range(6, 6),
                                                        MergeIntent{1, 1});
         },
         3},
        {"a range inserted next to the speaker's turns, by the merge policy", L"ABA",
         [&](Self&, const auto& text) {
             PersonRangeSteps::executeInsertPersonRange(person(text, L"A"), text, Range(6, 6),
                                                        MergeIntent{0, 0});
         },
         3},
        // The import gives the turns their speakers one after the other, with no undo.
        {"turns given their speakers as the import gives them", L"",
         [&](Self&, const auto& text) {
             for (const auto& [name, turn] : std::vector<std::pair<const wchar_t*, Range>>{
                      {L"A", Range(0, 6)}, {L"A", Range(6, 6)}, {L"B", Range(12, 5)}}) {
                 TextImportHooks::get().assignToPerson(person(text, name), text, turn);
             }
         },
         3, false},
        {"the speaker of the turn before assigned at the caret", L"ABC",
         [&](Self&, const auto& text) {
             // The caret at 7 has no length and lies in the turn of B. Giving that turn to A joins
             // it to the turn before, so its mark goes and two are left.
             AssignPersonCommand::executeAssignPerson(
                 text, {std::make_shared<Selection>(text, Range(7, 0))}, DocPos::NULL_POS,
                 person(text, L"A"));
         },
         2},
        {"the turn's speaker changed to the speaker of the turn after", L"ABC",
         [&](Self&, const auto& text) {
             // Here the join goes the other way: the middle turn becomes C's and merges with the
             // turn after it.
             AssignPersonCommand::executePersonChange(text, DocPos(text, 6), person(text, L"C"));
         },
         2},
        {"the turn between two turns of one speaker deleted", L"ABA",
         [&](Self&, const auto& text) {
             // Removes the middle turn with its mark and break. The two turns of A now touch but
             // keep a mark each.
             DocumentCommand::createDeleteContentCommand(text, Range(6, 6))->execute();
         },
         2},
        {"the paragraph break before a turn deleted", L"ABB",
         [&](Self&, const auto& text) {
             // Position 5 is the break after the first turn. Without it the second mark stands in
             // the middle of a paragraph and must still open its own range.
             DocumentCommand::createDeleteContentCommand(text, Range(5, 1))->execute();
         },
         3},
        {"two turns of the speaker before pasted after that speaker's turn", L"ABC",
         [&](Self&, const auto& text) {
             // Text and speakers go into one chain, so that the single undo() below takes back the
             // whole paste.
             CommandChain chain(text->getProject(), 0);
             const std::wstring pasted = expand(L"@xx|@yy|");
             chain.add([text, pasted] {
                 return DocumentCommand::createInsertTextCommand(text, 12, pasted, {4, 8});
             });
             // The positions are those after the insertion: the first pasted turn starts at 12
             // and, being four characters long with its break, the second at 16. The chain must
             // therefore insert the text before it assigns the speakers.
             AssignPersonCommand::chainPastedPersons(
                 chain, text, Range(12, static_cast<int>(pasted.size())),
                 {{12, person(text, L"B")}, {16, person(text, L"B")}});
             chain.execute();
         },
         5},
        {"a speaker renamed to the name of the other", L"ABA",
         [&](Self&, const auto& text) {
             // With B named A, all three turns have one speaker and become a single turn, so one
             // mark is left.
             PersonCommand::executeRenamePerson(person(text, L"B"), L"A");
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row in a project of its own.
        ProjectRegistry::remove(m_project);
        // The new project is put into m_project because the save helper reads it from there.
        m_project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(m_project);
        const auto text = makeText(L"@aaaa|@bbbb|@cccc");
        const std::wstring order = c.speakers;
        for (const wchar_t name : std::wstring(L"ABC")) {
            addPerson(text, std::wstring(1, name));
        }
        // The size is cast before the subtraction, so an empty order gives -1 and the loop does
        // not run; unsigned arithmetic would wrap round. A turn is five characters and a break,
        // hence the starts 12, 6 and 0.
        for (int turn = static_cast<int>(order.size()) - 1; turn >= 0; --turn) {
            speak(person(text, std::wstring(1, order[turn]).c_str()), text, 6 * turn);
        }
        c.act(*this, text);
        EXPECT_EQ(text->getPersonCharPositions().size(), c.marksAfter);
        expectOneRangePerTurn(text);
        expectKeptBySaveAndReopen(text, "after the action");
        if (!c.undoable) {
            continue;
        }
        // One undo must bring back the whole text, also for actions that removed marks or ran
        // several commands.
        undo();
        EXPECT_EQ(notation(text->getContent()), L"@aaaa|@bbbb|@cccc");
        expectKeptBySaveAndReopen(text, "after its undo");
        redo();
        EXPECT_EQ(text->getPersonCharPositions().size(), c.marksAfter);
        expectKeptBySaveAndReopen(text, "after its redo");
    }
}

}  // namespace
