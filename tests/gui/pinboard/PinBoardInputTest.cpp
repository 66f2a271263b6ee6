/*
 * Drives the board and its popup with simulated mouse clicks and saves screenshots of them on the
 * way. Pins are offered through the board, then the tests wait until a window is really on the
 * screen, because the click positions are read from its screen rectangle. The outcome is checked
 * on the order of pins and rows and on their pinned state.
 */
#include "gui/pinboard/PinBoardFixture.h"

#include "gui/controls/Q7Button.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/pinboard/PinPopup.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>

namespace pinboardtest {
namespace {

class PinBoardInputTest : public PinBoardFixture {
protected:
    void add(const Pinable& pinable)
    {
        // The empty range and search string mean that the pin starts without an origin and without
        // a search.
        board->addPinable(pinable, DocRange(), std::wstring(), SEARCH_PLAIN);
        testsupport::waitForInputHandled();
    }
    bool clickWindow(wxWindow* window)
    {
        // The centre is taken in screen coordinates, so the window has to be shown and not covered
        // at that point.
        const wxRect rect = window->GetScreenRect();
        return clickAt(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }
    void waitUntilShown(wxWindow* window)
    {
        ASSERT_TRUE(controlstest::waitFor([window] { return window->IsShownOnScreen(); }));
        testsupport::waitForInputHandled();
    }
};

TEST_F(PinBoardInputTest, ABoardWithACommentAPassageAndATableCell)
{
    const auto interview = textWith(L"Interview",
                                    L"We talked about the move to the new office and how the "
                                    L"team settled in. Most liked the light; some missed the old "
                                    L"kitchen.",
                                    {L"Recorded on a Tuesday.", L"Ask about the kitchen again."});
    const auto light = code(L"Light");
    coding(interview, 86, 98, light);
    coding(interview, 0, 30, light);
    sizeBoard(3);
    add(Pinable(interview));
    // The second number is a length: the passage runs from 30 to 70.
    add(Pinable(DocRange(interview, Range(30, 40))));
    add(Pinable(TableCell(Calculation::ABSOLUTE_FREQUENCY, interview, light,
                          filter({interview}, {}, {light}))));
    ASSERT_EQ(board->getPins().size(), 3U);
    waitUntilShown(board);
    testsupport::waitForInputHandled();
    saveScreenshot(board, "pinboard-three-pins.png");
}

TEST_F(PinBoardInputTest, AClickedTackKeepsItsPinWhenTheBoardClosesAndOpens)
{
    const auto a = textWith(L"A", L"first text", {L"memo a"});
    const auto b = textWith(L"B", L"second text", {L"memo b"});
    sizeBoard(3);
    add(Pinable(a));
    add(Pinable(b));
    waitUntilShown(board);
    Pin* first = board->getPins().front();
    const std::optional<wxPoint> tack =
        scopeOnScreen(first->getHeaderCanvas(), first->getHeader(), PIN_SCOPE_TACK);
    ASSERT_TRUE(tack);
    ASSERT_TRUE(clickAt(*tack));
    EXPECT_TRUE(first->isPinned());
    // The tool tip key names what the next click will do, so a pinned pin carries the key for
    // unpinning.
    EXPECT_EQ(
        PinEntityFactory::findEntity(first->getHeader())->findIcon(PIN_SCOPE_TACK)->toolTipKey,
        "PINBOARD_UNPIN");

    ASSERT_TRUE(clickWindow(board->getCloseButton()));
    EXPECT_FALSE(board->IsShown());
    board->open();
    waitUntilShown(board);
    // Only A was pinned, so closing the board has dropped B.
    ASSERT_EQ(board->getPins().size(), 1U);
    EXPECT_EQ(board->getPins().front()->getPinable(), Pinable(a));

    // A second click unpins again: the outline tack and the "Pin" tool tip.
    Pin* kept = board->getPins().front();
    ASSERT_TRUE(
        clickAt(*scopeOnScreen(kept->getHeaderCanvas(), kept->getHeader(), PIN_SCOPE_TACK)));
    EXPECT_FALSE(kept->isPinned());
    EXPECT_EQ(PinEntityFactory::findEntity(kept->getHeader())->findIcon(PIN_SCOPE_TACK)->toolTipKey,
              "PINBOARD_PIN");
}

TEST_F(PinBoardInputTest, AClickedPopupRowSwapsWithThePinWhoseButtonOpenedIt)
{
    std::vector<Pinable> pinables;
    for (int i = 0; i < 5; ++i) {
        pinables.emplace_back(
            textWith(L"Text " + std::to_wstring(i), L"content", {L"memo " + std::to_wstring(i)}));
    }
    sizeBoard(3);
    for (const Pinable& pinable : pinables) {
        add(pinable);
    }
    PinPopup* popup = board->getPopup();
    // Hidden first, so that the later wait proves that the button opened the popup.
    popup->Hide();
    testsupport::waitForInputHandled();
    waitUntilShown(board);
    // Five texts at a width of three pins leave texts 3 and 4 as rows 0 and 1 of the popup.
    ASSERT_EQ(popup->size(), 2U);
    Pin* middle = board->getPins()[1];
    ASSERT_TRUE(clickWindow(middle->getPinPopupButton()));
    waitUntilShown(popup);
    const wxRect button = middle->getPinPopupButton()->GetScreenRect();
    const wxRect shown = popup->GetScreenRect();
    EXPECT_NEAR(shown.GetRight(), button.GetRight(), 1) << "right edges aligned";
    EXPECT_GE(shown.GetTop(), button.GetBottom()) << "under the button";
    saveScreenshot(popup, "pinboard-popup.png");
    // The board as the screen shows it, with the popup over it under the middle pin's button.
    saveScreenshot(board, "pinboard-popup-under-button.png");
    // Taking the pictures moved the pointer away, and the popup must have stayed open for the row
    // click that follows.
    ASSERT_TRUE(popup->IsShown());

    // The row of the last text swaps with the middle pin, whose state the row takes over.
    middle->setPinned(true);
    const std::optional<wxPoint> row = rowOnScreen(popup->getCanvas(), popup->getEntry(1));
    ASSERT_TRUE(row);
    ASSERT_TRUE(clickAt(*row));
    // The swap happens in place: text 4 takes the middle position on the board and text 1 takes
    // row 1, while the others keep their positions.
    EXPECT_EQ(boardPinables(), (std::vector<Pinable>{pinables[0], pinables[4], pinables[2]}));
    EXPECT_EQ(popup->getPinables(), (std::vector<Pinable>{pinables[3], pinables[1]}));
    EXPECT_TRUE(popup->getViewState(pinables[1])->pinned);

    // The same button twice: open, then closed.
    popup->Hide();
    testsupport::waitForInputHandled();
    // The middle position now holds another pin, so its button is fetched anew.
    Pin* swapped = board->getPins()[1];
    ASSERT_TRUE(clickWindow(swapped->getPinPopupButton()));
    waitUntilShown(popup);
    ASSERT_TRUE(clickWindow(swapped->getPinPopupButton()));
    // Closing may take further turns of the event loop, hence the wait instead of a direct check.
    EXPECT_TRUE(controlstest::waitFor([popup] { return !popup->IsShown(); }));
}

}  // namespace
}  // namespace pinboardtest
