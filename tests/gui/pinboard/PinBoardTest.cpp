/*
 * Tests the rules by which pinables move between the board and its popup, and how pins follow
 * changes of the project. An offered pinable becomes a pin while there is room and no row is
 * waiting, and otherwise a row of the popup. Rows come back when a pin closes or the board widens,
 * taking their view state with them. Pins react to commands through posted events, so the steps
 * let the event loop turn before they check the result. Table cell pins also count their rebuilds,
 * which shows how several changes are gathered into one.
 */
#include "gui/pinboard/PinBoardFixture.h"

#include "commands/AIDialogCommand.h"
#include "commands/CodeCommand.h"
#include "commands/ContextCommand.h"
#include "commands/PassageCommand.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Comment.h"
#include "data/MetaInfoRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/editorwindow/Editor.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/pinboard/CommentPins.h"
#include "gui/pinboard/DocRangePin.h"
#include "gui/pinboard/PinPopup.h"
#include "gui/pinboard/TableSelectionPin.h"

#include "support/EventWaits.h"
#include "utils/MainLoopRunner.h"

#include <gtest/gtest.h>

namespace pinboardtest {
namespace {

class PinBoardTest : public PinBoardFixture {
protected:
    /// Texts t0..t(n-1), each a pinable comment.
    std::vector<Pinable> texts(int n)
    {
        std::vector<Pinable> pinables;
        for (int i = 0; i < n; ++i) {
            pinables.emplace_back(textWith(L"t" + std::to_wstring(i), L"some words here",
                                           {L"memo " + std::to_wstring(i)}));
        }
        return pinables;
    }
    // Offers the pinable with an optional search string and handles the events that this raises,
    // so that the caller can read the board and the popup right away.
    void add(const Pinable& pinable, const std::wstring& search = L"")
    {
        board->addPinable(pinable, DocRange(), search, SEARCH_PLAIN);
        testsupport::waitForInputHandled();
    }
};

TEST_F(PinBoardTest, ANewBoardShowsOnlyItsMessageAndCloseButton)
{
    board->open();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(board->getMessagePanel()->IsShown());
    // The message is compared with the loaded language text, whereas the title below is checked
    // against its literal English wording.
    EXPECT_EQ(board->getMessageLabel()->getLabelText(), languagePrefs->GetPref("PINBOARD_EMPTY"));
    EXPECT_FALSE(board->getPinsPanel()->IsShown());
    EXPECT_FALSE(board->getClearAllButton()->IsShown());
    EXPECT_TRUE(board->getCloseButton()->IsShown());
    EXPECT_EQ(board->GetTitle(), "Pinboard");
    saveScreenshot(board, "pinboard-empty.png");
}

TEST_F(PinBoardTest, ThreeFitAndTheFourthWaitsUntilAPinCloses)
{
    const std::vector<Pinable> pinables = texts(5);
    sizeBoard(3);
    ASSERT_EQ(board->calcMaxPins(), 3);
    // Only four of the five texts are offered here. The last one is kept for the end of the test.
    for (int i = 0; i < 4; ++i) {
        add(pinables[i]);
    }
    EXPECT_EQ(boardPinables(), (std::vector<Pinable>{pinables[0], pinables[1], pinables[2]}));
    EXPECT_EQ(board->getPopup()->getPinables(), std::vector<Pinable>{pinables[3]});
    for (Pin* pin : board->getPins()) {
        EXPECT_TRUE(pin->getPinPopupButton()->IsShown()) << "the popup holds a row";
    }
    EXPECT_TRUE(board->getClearAllButton()->IsShown());
    EXPECT_FALSE(board->getMessagePanel()->IsShown());

    // Text 1 is already on the board, so offering it again creates neither a second pin nor a row.
    add(pinables[1]);
    EXPECT_EQ(board->getPins().size(), 3U) << "an offered pin only highlights";
    EXPECT_EQ(board->getPopup()->size(), 1U);

    // close() only posts a request, so the pin is still counted directly afterwards. When the
    // request is handled, text 1 goes and the waiting text 3 joins at the right end, which gives
    // 0, 2, 3.
    board->getPins()[1]->close();
    EXPECT_EQ(board->getPins().size(), 3U) << "the pin goes once the posted request is handled";
    testsupport::waitForInputHandled();
    EXPECT_EQ(boardPinables(), (std::vector<Pinable>{pinables[0], pinables[2], pinables[3]}));
    EXPECT_TRUE(board->getPopup()->isEmpty());
    for (Pin* pin : board->getPins()) {
        EXPECT_FALSE(pin->getPinPopupButton()->IsShown());
    }

    // Once the popup holds a row, new ones go there although the board has room.
    sizeBoard(3);
    board->getPopup()->pushPin(pinables[1], PinViewState());
    board->getPins()[0]->close();
    testsupport::waitForInputHandled();
    // By now text 1 has left the popup for the place that text 0 gave up. Text 0 is pushed as the
    // only row, and text 4 then lines up behind it.
    board->getPopup()->pushPin(pinables[0], PinViewState());
    add(pinables[4]);
    EXPECT_EQ(board->getPopup()->getPinables(), (std::vector<Pinable>{pinables[0], pinables[4]}));
}

TEST_F(PinBoardTest, NarrowingMovesTheRightmostPinWithItsStateAndWideningBringsItBack)
{
    const std::vector<Pinable> pinables = texts(3);
    sizeBoard(3);
    for (const Pinable& pinable : pinables) {
        add(pinable);
    }
    // Offering a text that already has a pin passes the new search string on to that pin, which
    // gives the test some state to follow.
    add(pinables[2], L"words");
    Pin* right = board->getPins()[2];
    right->setPinned(true);
    // In "some words here" the range of length 5 from 5 covers "words". It serves as an origin
    // that can be recognised after the move.
    const DocRange origin(pinables[2].getTxt(), Range(5, 5));
    right->scrollToOrigin(origin);

    // The pin is taken off the board at this width, so its pinned flag, search string and origin
    // have to survive in the PinViewState of its row.
    sizeBoard(2);
    EXPECT_EQ(boardPinables(), (std::vector<Pinable>{pinables[0], pinables[1]}));
    const std::optional<PinViewState> moved = board->getPopup()->getViewState(pinables[2]);
    ASSERT_TRUE(moved);
    EXPECT_TRUE(moved->pinned);
    EXPECT_EQ(moved->searchString, L"words");
    EXPECT_EQ(moved->origin, origin);

    sizeBoard(2.4);
    EXPECT_EQ(board->getPins().size(), 2U) << "no room for a third pin";
    sizeBoard(3);
    // The order matches the original one because the returning pin is added at the right end,
    // where it had been.
    ASSERT_EQ(boardPinables(), pinables);
    Pin* back = board->getPins()[2];
    EXPECT_TRUE(back->isPinned());
    EXPECT_EQ(back->getEditor()->getSearchString(), L"words");
    EXPECT_EQ(back->getViewState().origin, origin);

    // A little narrower moves the pin out; more than half a pin width wider brings it back.
    sizeBoard(2.9);
    EXPECT_EQ(board->getPins().size(), 2U);
    sizeBoard(3);
    EXPECT_EQ(board->getPins().size(), 3U);
    EXPECT_TRUE(board->getPins()[2]->isPinned());

    // Two pin widths at once bring back one row only: the popup is a stack.
    sizeBoard(1);
    // Narrowing to one pin moves the rightmost pin first: text 2, then text 1. The row pushed last
    // is the first to return, so text 1 comes back and text 2 keeps waiting.
    EXPECT_EQ(board->getPopup()->getPinables(), (std::vector<Pinable>{pinables[2], pinables[1]}));
    sizeBoard(3);
    EXPECT_EQ(boardPinables(), (std::vector<Pinable>{pinables[0], pinables[1]}));
    EXPECT_EQ(board->getPopup()->getPinables(), std::vector<Pinable>{pinables[2]});
}

TEST_F(PinBoardTest, ClosingTheBoardKeepsPinnedPinsAndRowsOnly)
{
    const std::vector<Pinable> pinables = texts(5);
    sizeBoard(3);
    for (const Pinable& pinable : pinables) {
        add(pinable);
    }
    // At this point texts 0 to 2 are pins and texts 3 and 4 are rows. One of each kind is marked
    // as pinned, so both places are tested.
    board->getPins()[1]->setPinned(true);
    PinViewState pinned;
    pinned.pinned = true;
    board->getPopup()->setViewState(pinables[4], pinned);
    board->ok();
    testsupport::waitForInputHandled();
    // The pinned row has moved onto the board, where the dropped pins left room, so the popup ends
    // up empty.
    EXPECT_EQ(boardPinables(), (std::vector<Pinable>{pinables[1], pinables[4]}));
    EXPECT_TRUE(board->getPopup()->isEmpty());
    board->open();
    testsupport::waitForInputHandled();
    // Runs the other way of closing on a board whose pins are all pinned, so nothing may change.
    board->cancel();
    testsupport::waitForInputHandled();
    EXPECT_EQ(boardPinables(), (std::vector<Pinable>{pinables[1], pinables[4]}))
        << "the close box closes as the close button does";
}

TEST_F(PinBoardTest, AnOfferedPinIsHighlightedForAQuarterSecondOnEveryKind)
{
    const std::vector<Pinable> pinables = texts(1);
    const auto joy = code(L"joy");
    sizeBoard(3);
    add(pinables[0]);
    add(Pinable(joy));
    for (Pin* pin : board->getPins()) {
        EXPECT_EQ(pin->getTheme(), 31) << "the text pin has a look of its own as well";
    }
    Pin* textPin = board->getPins().front();
    board->highlightPinable(pinables[0], true);
    EXPECT_TRUE(textPin->isHighlighted());
    EXPECT_TRUE(textPin->getEditor()->isHighlighted());
    EXPECT_TRUE(board->getHighlightTimer().IsRunning());
    // The stopwatch starts after the highlight timer, so the lower bound of 200 ms leaves some
    // slack below the quarter second.
    wxStopWatch watch;
    EXPECT_TRUE(controlstest::waitFor([&] { return !textPin->isHighlighted(); }));
    EXPECT_GE(watch.Time(), 200);
    // The highlight has to end on the pin and on its editor, and the board must no longer remember
    // a highlighted pinable.
    EXPECT_FALSE(textPin->getEditor()->isHighlighted());
    EXPECT_FALSE(board->getHighlighted());
}

TEST_F(PinBoardTest, PopupIsAStackOfRowsWithViewStatesAndTacks)
{
    const std::vector<Pinable> pinables = texts(3);
    PinPopup* popup = board->getPopup();
    PinViewState first;
    first.searchString = L"here";
    first.pinned = true;
    popup->pushPin(pinables[0], first);
    popup->pushPin(pinables[1], PinViewState());
    // A pinable that already has a row is not pushed again. The row keeps its place and its first
    // state, so the empty state given here is ignored.
    popup->pushPin(pinables[0], PinViewState());
    ASSERT_EQ(popup->getPinables(), (std::vector<Pinable>{pinables[0], pinables[1]}));
    EXPECT_EQ(popup->getViewState(pinables[0])->searchString, L"here") << "pushed once only";
    EXPECT_EQ(
        PinEntityFactory::findEntity(popup->getEntry(0))->findIcon(PIN_SCOPE_TACK)->toolTipKey,
        "PINBOARD_UNPIN");
    EXPECT_EQ(
        PinEntityFactory::findEntity(popup->getEntry(1))->findIcon(PIN_SCOPE_TACK)->toolTipKey,
        "PINBOARD_PIN");

    // The new pinable takes over the position of the old row and gets the state passed in. Text 2
    // is therefore in row 0 and pinned, which matters for removeUnpinned() below.
    popup->replacePin(pinables[0], pinables[2], first);
    EXPECT_EQ(popup->getPinables(), (std::vector<Pinable>{pinables[2], pinables[1]}));
    // Text 0 no longer has a row, so the call changes nothing and text 1 does not appear twice.
    popup->replacePin(pinables[0], pinables[1], PinViewState());
    EXPECT_EQ(popup->size(), 2U) << "no row to replace adds nothing";

    popup->removeUnpinned();
    EXPECT_EQ(popup->getPinables(), std::vector<Pinable>{pinables[2]});
    // The state comes out together with the pinable, so a pin built from it can continue where the
    // row left off.
    const auto [popped, state] = popup->popPin();
    EXPECT_EQ(popped, pinables[2]);
    EXPECT_EQ(state.searchString, L"here");
    EXPECT_TRUE(popup->isEmpty());

    // Nine rows scroll, eight do not.
    std::vector<Pinable> more;
    for (int i = 0; i < 9; ++i) {
        // Passages of one text with different starts count as different pinables, so none of the
        // nine pushes is dropped as a duplicate.
        more.emplace_back(DocRange(pinables[0].getTxt(), Range(i, 1)));
        popup->pushPin(more.back(), PinViewState());
    }
    EXPECT_TRUE(popup->getCanvas()->hasToScroll());
    popup->removePin([&](const Pinable& p) { return p == more.front(); });
    EXPECT_FALSE(popup->getCanvas()->hasToScroll());
}

TEST_F(PinBoardTest, DeletedItemsCloseTheirPinsAndDropTheirRows)
{
    const std::shared_ptr<Text> text = textWith(L"t", L"alpha beta gamma", {L"m"});
    const std::shared_ptr<Text> other = textWith(L"o", L"delta", {L"n"});
    const std::shared_ptr<Code> codeA = code(L"a");
    const std::shared_ptr<Code> codeB = code(L"b");
    const std::shared_ptr<Group> team = group(L"g", {other});
    AIDialogCommand::createNewAIDialogCommand(m_project, -1)->execute();
    const std::shared_ptr<AIDialog> dialog = AIDialogRegistry::getRecent(m_project);
    auto info = std::make_shared<AIMetaInfo>(1, "n", "m", "v", "0.5", m_project);
    MetaInfoRegistry::insert(info, -1, true);
    coding(other, 0, 5, codeB);
    // The cell depends on a text and a code. Its case below deletes only the code, which must be
    // enough to close it.
    const Pinable cell(
        TableCell(Calculation::ABSOLUTE_FREQUENCY, other, codeB, filter({other}, {}, {codeB})));

    // One kind of pinable with the action that deletes its item and the one that brings it back.
    // Meta information is removed and inserted through its registry, while the other cases use
    // commands and undo.
    struct Case {
        const char* what;
        Pinable pinable;
        std::function<void()> remove;
        std::function<void()> restore;
    };
    const auto undoIt = [this] { undo(); };
    const std::vector<Case> cases{
        {"text comment", Pinable(text),
         [&] { DocumentCommand::createDeleteDocumentCommand(text)->execute(); }, undoIt},
        {"code comment", Pinable(codeA),
         [&] { CodeCommand::createDeleteCodeCommand(codeA)->execute(); }, undoIt},
        {"group comment", Pinable(team),
         [&] { GroupCommand::createDeleteGroupCommand(team)->execute(); }, undoIt},
        {"AI dialogue", Pinable(dialog),
         [&] { AIDialogCommand::createDeleteAIDialogCommand(dialog)->execute(); }, undoIt},
        {"meta information", Pinable(info), [&] { MetaInfoRegistry::remove(info); },
         [&] { MetaInfoRegistry::insert(info, -1, true); }},
        {"table cell", cell, [&] { CodeCommand::createDeleteCodeCommand(codeB)->execute(); },
         undoIt},
    };
    // Runs the cases first with a pin on the board and then with a row in the popup. The row is
    // pushed directly, so it does not depend on the board being full.
    for (bool inPopup : {false, true}) {
        for (const Case& c : cases) {
            sizeBoard(inPopup ? 0.5 : 3);
            board->clear();
            if (inPopup) {
                board->getPopup()->pushPin(c.pinable, PinViewState());
            } else {
                add(c.pinable);
                ASSERT_TRUE(board->isOnBoard(c.pinable)) << c.what;
            }
            c.remove();
            testsupport::waitForInputHandled();
            EXPECT_FALSE(board->containsPinable(c.pinable))
                << c.what << (inPopup ? " in the popup" : " on the board");
            // The item has to exist again, because the second round uses the same pinables and the
            // cases share one project.
            c.restore();
        }
    }
    add(Pinable(other));
    board->getPopup()->pushPin(Pinable(codeA), PinViewState());
    // Clearing the registries of the project must empty the board and the popup together, so one
    // pin and one row are set up before it.
    board->beforeClearRegistries(m_project.get());
    EXPECT_TRUE(board->getPins().empty());
    EXPECT_TRUE(board->getPopup()->isEmpty());
    EXPECT_TRUE(board->getMessagePanel()->IsShown());
}

TEST_F(PinBoardTest, ShowMoreWidensToWordsAndParagraphsUntilTheWholeText)
{
    std::wstring paragraph;
    for (int i = 0; i < 60; ++i) {
        // Words 0 to 9 take 6 characters with their space and words 10 to 59 take 7, so the
        // paragraph has 60 + 350 = 410 characters. The intro has 12, so the paragraph runs from 12
        // to 422 and the whole text has 431.
        paragraph += L"word" + std::to_wstring(i) + L" ";
    }
    const std::wstring intro = L"Intro line. ";
    const std::wstring content = intro + paragraph + L"Last line";
    const int paragraphStart = static_cast<int>(intro.size());
    const int paragraphEnd = paragraphStart + static_cast<int>(paragraph.size());
    const auto text = textWith(L"long", content, {}, {0, paragraphStart, paragraphEnd});
    sizeBoard(3);
    // "word30" starts at 12 + 60 + 20 * 7 = 212, far enough from both ends of the paragraph for 20
    // words on each side.
    const int middle = static_cast<int>(content.find(L"word30"));
    add(Pinable(DocRange(text, Range(middle, 6))));
    auto* pin = dynamic_cast<DocRangePin*>(board->getPins().front());
    ASSERT_NE(pin, nullptr);
    EXPECT_TRUE(pin->getShowMoreButton()->IsEnabled());
    ASSERT_TRUE(controlstest::waitFor([&] { return board->IsShownOnScreen(); }));
    testsupport::waitForInputHandled();
    ASSERT_TRUE(clickAt(pin->getShowMoreButton()->GetScreenRect().GetPosition() +
                        pin->getShowMoreButton()->GetSize() / 2));
    // The first step ends at the paragraph with start 12 and length 410. The editor shows one
    // character less, 409, as the last space is left out.
    const Range widened = pin->getRange().getRange();
    EXPECT_EQ(widened, Range(paragraphStart, paragraphEnd - paragraphStart))
        << "20 words each side lie inside the paragraph, which bounds the widening";
    ASSERT_EQ(pin->getEditor()->getData().size(), 1U);
    EXPECT_EQ(pin->getEditor()->getData().front().getRange(),
              Range(paragraphStart, paragraphEnd - paragraphStart - 1))
        << "the white space at the end is not shown but stays in the range";
    // The limit of four steps keeps the loop from running forever if the button never became
    // disabled.
    for (int i = 0; i < 4 && pin->getShowMoreButton()->IsEnabled(); ++i) {
        pin->showMore();
    }
    EXPECT_EQ(pin->getRange().getRange(), Range(0, static_cast<int>(content.size())));
    EXPECT_FALSE(pin->getShowMoreButton()->IsEnabled());

    struct Rule {
        Range range;
        bool enabled;
    };
    const int length = static_cast<int>(content.size());
    // The button depends on both ends of the range. It is off only for the whole text, and stays
    // on when the range stops early or starts at 5 and reaches the end.
    for (const Rule& rule : {Rule{Range(0, length), false}, Rule{Range(0, 10), true},
                             Rule{Range(5, length - 5), true}}) {
        pin->showRange(DocRange(text, rule.range));
        EXPECT_EQ(pin->getShowMoreButton()->IsEnabled(), rule.enabled);
    }
}

TEST_F(PinBoardTest, TableCellPinRebuildsOnceAtTheEndOfAnUndoStepOfSeveralCommands)
{
    const auto text = textWith(L"t", std::wstring(200, L'x'));
    const auto joy = code(L"joy");
    coding(text, 0, 10, joy);
    sizeBoard(3);
    add(Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, text, joy, filter({text}, {}, {joy}))));
    auto* pin = dynamic_cast<TableSelectionPin*>(board->getPins().front());
    ASSERT_NE(pin, nullptr);
    testsupport::waitForInputHandled();
    // Read after the events are handled, so the builds made while the pin was set up are not
    // counted below.
    const int before = pin->getBuildCount();

    ContextCommand::createStartCommand(7, m_project)->execute();
    for (int i = 0; i < 5; ++i) {
        // Adds codings at 20 to 30, 40 to 50 and so on up to 100 to 110, none of which touch. The
        // events are handled after each one, so a rebuild inside the context would show in the
        // count.
        coding(text, 20 + 20 * i, 30 + 20 * i, joy);
        testsupport::waitForInputHandled();
    }
    EXPECT_EQ(pin->getBuildCount(), before) << "paused while the context is open";
    // Carries the same number as the start command. Closing the context releases the one rebuild
    // that was held back.
    ContextCommand::createEndCommand(7, m_project)->execute();
    testsupport::waitForInputHandled();
    EXPECT_EQ(pin->getBuildCount(), before + 1);
    // One coding from the start and five from the context make six passages.
    EXPECT_EQ(pin->getTableData()->getPassages(0, 0).size(), 6U);

    // Outside a context several changes in one turn of the loop rebuild once.
    runMainLoop(
        [&] {
            // Both codings are made in a single turn of the loop. The second function then keeps
            // the loop running until a rebuild is seen, and the exact count below shows that there
            // was only one.
            coding(text, 150, 155, joy);
            coding(text, 160, 165, joy);
        },
        [&] { return pin->getBuildCount() > before + 1; });
    EXPECT_EQ(pin->getBuildCount(), before + 2);
    EXPECT_EQ(pin->getTableData()->getPassages(0, 0).size(), 8U);

    // Typing inside a shown passage needs no rebuild: the editor's block grows with the text.
    ASSERT_FALSE(pin->getEditor()->getData().empty());
    EXPECT_EQ(pin->getEditor()->getData().front().getRange(), Range(0, 10));
    // Inserting three characters at 4 falls inside the block from 0 to 10, so its length becomes
    // 13. No rebuild is expected, so the loop has nothing to wait for and its condition is true at
    // once.
    runMainLoop([&] { DocumentCommand::createInsertTextCommand(text, 4, L"abc", {})->execute(); },
                [] { return true; });
    EXPECT_EQ(pin->getBuildCount(), before + 2);
    EXPECT_EQ(pin->getEditor()->getData().front().getRange(), Range(0, 13));
}

/// The documents a pin's editor shows, top to bottom, each once per run of its blocks.
std::vector<const Document*> shownDocuments(const Pin* pin)
{
    std::vector<const Document*> documents;
    for (const DocRange& range : pin->getEditor()->getData()) {
        // Compares with the last entry only. Blocks of A, A, B, A give A, B, A, so texts that were
        // mixed up would show as a repeated entry. The check for an empty list has to come first,
        // since back() needs an element.
        if (documents.empty() || documents.back() != range.getDocument().get()) {
            documents.push_back(range.getDocument().get());
        }
    }
    return documents;
}

TEST_F(PinBoardTest, TableCellPinsShowTheTextsInTheProjectsOrder)
{
    const auto first = textWith(L"first", std::wstring(100, L'x'));
    const auto second = textWith(L"second", std::wstring(100, L'x'));
    const auto third = textWith(L"third", std::wstring(100, L'x'));
    const auto joy = code(L"joy");
    const auto calm = code(L"calm");
    // Coded last text first: the codings' own order is not the texts' order.
    for (const auto& text : {third, first, second}) {
        // The codings 10 to 40 and 20 to 50 overlap from 20 to 40 in each text, which gives the
        // intersection case a passage in all three.
        coding(text, 10, 40, joy);
        coding(text, 20, 50, calm);
    }
    // The members are listed against the project's order, so the group case can tell the two
    // orders apart.
    const auto team = group(L"team", {third, first});
    struct Case {
        const char* name;
        TableCell cell;
        std::vector<const Document*> expected;
    };
    const Case cases[] = {
        {"codes alone, all texts",
         TableCell(Calculation::INTERSECTION, joy, calm,
                   filter({first, second, third}, {}, {joy, calm})),
         {first.get(), second.get(), third.get()}},
        {"a group, in its members' order",
         TableCell(Calculation::ABSOLUTE_FREQUENCY, team, joy, filter({}, {team}, {joy})),
         {third.get(), first.get()}},
    };
    sizeBoard(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expectations look at the front pin, so the pin of the previous case has to go first.
        board->clear();
        add(Pinable(c.cell));
        ASSERT_EQ(board->getPins().size(), 1U);
        EXPECT_EQ(shownDocuments(board->getPins().front()), c.expected);
    }
}

TEST_F(PinBoardTest, TableCellPinFollowsRangesChangedInPlaceAndMemosAddedToItsComments)
{
    const auto text = textWith(L"t", std::wstring(200, L'x'));
    const auto joy = code(L"joy");
    const std::shared_ptr<Coding> coded = coding(text, 10, 20, joy);
    // The comment lies at 60 to 70, clear of the coding at 10 to 20, so the two cells show
    // different places of the text.
    const std::shared_ptr<Comment> comment = PassageCommand::executeNewComment(text, Range(60, 10));
    DocumentCommand::createNewMemoCommand(comment, L"first note", {0})->execute();
    // Memos are counted in a cell through the project's memo code, used here in the same way as an
    // ordinary code.
    const auto memoCode = m_project->getMemoCode();
    sizeBoard(3);
    add(Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, text, joy, filter({text}, {}, {joy}))));
    add(Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, text, memoCode,
                          filter({text}, {}, {memoCode}))));
    ASSERT_EQ(board->getPins().size(), 2U);
    Pin* codings = board->getPins()[0];
    Pin* memos = board->getPins()[1];
    ASSERT_EQ(codings->getEditor()->getData().size(), 1U);
    ASSERT_EQ(memos->getEditor()->getData().size(), 1U);

    // The coding widened by a handle: the same passage, a new range, the text unchanged.
    PassageCommand::executeModifyCoding(coded, Range(5, 25));
    testsupport::waitForInputHandled();
    ASSERT_EQ(codings->getEditor()->getData().size(), 1U);
    EXPECT_EQ(codings->getEditor()->getData().front().getRange(), Range(5, 25));

    // A second memo of the shown comment joins the memo column's pin.
    DocumentCommand::createNewMemoCommand(comment, L"second note", {0})->execute();
    testsupport::waitForInputHandled();
    // The editor holds one entry per memo, so two notes on the same comment give two entries.
    EXPECT_EQ(memos->getEditor()->getData().size(), 2U);
}

TEST_F(PinBoardTest, ACellPinOfTwoDeletedCodesClosesOnce)
{
    const auto text = textWith(L"t", std::wstring(100, L'x'));
    const auto parent = code(L"parent");
    // Both codes hang under one parent, so a single delete command removes the two codes the cell
    // refers to.
    const auto left = code(L"left", parent);
    const auto right = code(L"right", parent);
    coding(text, 0, 30, left);
    coding(text, 10, 40, right);
    const std::vector<Pinable> waiting = texts(1);
    // With room for one pin only, the cell takes the board and the other text has to wait in the
    // popup.
    sizeBoard(1);
    const Pinable cell(
        TableCell(Calculation::INTERSECTION, left, right, filter({}, {}, {left, right})));
    add(cell);
    add(waiting[0]);
    ASSERT_EQ(boardPinables(), std::vector<Pinable>{cell});
    ASSERT_EQ(board->getPopup()->getPinables(), waiting);

    // Deleting the parent deletes both codes of the cell: two reasons, one close.
    CodeCommand::createDeleteCodeCommand(parent)->execute();
    testsupport::waitForInputHandled();
    EXPECT_EQ(boardPinables(), waiting) << "the waiting row came onto the board once";
    EXPECT_TRUE(board->getPopup()->isEmpty());
}

TEST_F(PinBoardTest, ADeletedItemTakesEveryPopupRowAboutIt)
{
    const auto text = textWith(L"t", std::wstring(100, L'x'), {L"memo"});
    const auto joy = code(L"joy");
    coding(text, 0, 30, joy);
    const std::vector<Pinable> others = texts(1);
    // Covers three ways in which a pinable can refer to a text: its comment, a passage of it and a
    // table cell.
    const std::vector<Pinable> aboutText{
        Pinable(text), Pinable(DocRange(text, Range(0, 30))),
        Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, text, joy, filter({text}, {}, {joy})))};
    const std::vector<Pinable> aboutJoy{
        Pinable(joy),
        Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, text, joy, filter({text}, {}, {joy})))};
    struct Case {
        const char* name;
        std::vector<Pinable> about;
        std::function<void()> remove;
    };
    const Case cases[] = {
        {"a code", aboutJoy, [&] { CodeCommand::createDeleteCodeCommand(joy)->execute(); }},
        {"a text", aboutText,
         [&] { DocumentCommand::createDeleteDocumentCommand(text)->execute(); }},
    };
    PinPopup* popup = board->getPopup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        popup->clear();
        for (const Pinable& pinable : c.about) {
            popup->pushPin(pinable, PinViewState());
        }
        // An unrelated row is added last. It must be the only one left, which shows that the
        // removal goes through all the rows but spares the others.
        popup->pushPin(others[0], PinViewState());
        c.remove();
        testsupport::waitForInputHandled();
        EXPECT_EQ(popup->getPinables(), others);
        // Undoing the deletion brings the code back, which the table cell of the second case
        // needs.
        undo();
    }
}

}  // namespace
}  // namespace pinboardtest
