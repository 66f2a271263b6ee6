/*
 * Routes pin requests to whichever board is installed, or else to a recording one that only
 * collects them.
 */
#include "controllers/wiring/PinRequests.h"

#include <utility>

void RecordingPinBoard::addPinable(const Pinable& item, const DocRange& origin,
                                   const std::wstring& searchText, SearchMode mode)
{
    m_requests.push_back(PinRequest{item, origin, searchText, mode});
}

namespace PinRequests {

namespace {

PinBoardCalls*& installedPinBoard()
{
    // A function-local static starts as null before its first use, so `getPinBoard` can already be
    // called by other static initialisers.
    static PinBoardCalls* board = nullptr;
    return board;
}

}  // namespace

RecordingPinBoard& getRecordingPinBoard()
{
    static RecordingPinBoard board;
    return board;
}

PinBoardCalls& getPinBoard()
{
    PinBoardCalls* board = installedPinBoard();
    return board != nullptr ? *board : getRecordingPinBoard();
}

PinBoardCalls* setPinBoard(PinBoardCalls* board)
{
    // The reference returned lets the exchange overwrite the static itself.
    return std::exchange(installedPinBoard(), board);
}

}  // namespace PinRequests
