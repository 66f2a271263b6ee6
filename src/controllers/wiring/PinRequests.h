#pragma once

#include "data/DocRange.h"
#include "data/Document.h"
#include "data/Pinable.h"

#include <memory>
#include <string>
#include <vector>

/// One request to the pinboard: the item, the shown range it was pinned from, and the search
/// text and mode the pin shows hits of.
struct PinRequest {
    Pinable item;
    DocRange origin;
    std::wstring searchText;
    SearchMode mode = SEARCH_PLAIN;
};

/// The way windows below the pinboard ask it to pin something. The default board records the
/// requests only; the pinboard's library installs the real one at start-up.
class PinBoardCalls {
public:
    virtual ~PinBoardCalls() = default;
    /// Adds a pin for `item` unless it is pinned already.
    virtual void addPinable(const Pinable& item, const DocRange& origin,
                            const std::wstring& searchText, SearchMode mode) = 0;
};

/// The default board: remembers every request in order.
class RecordingPinBoard : public PinBoardCalls {
public:
    void addPinable(const Pinable& item, const DocRange& origin, const std::wstring& searchText,
                    SearchMode mode) override;
    const std::vector<PinRequest>& getRequests() const { return m_requests; }
    void clear() { m_requests.clear(); }

private:
    std::vector<PinRequest> m_requests;
};

namespace PinRequests {

/// The installed board, or the recording default board when none is installed.
PinBoardCalls& getPinBoard();
/// The recording default board (also when another board is installed).
RecordingPinBoard& getRecordingPinBoard();
/// Installs `board` (null: the recording default; not owned) and returns the previous one (null
/// for the default). Main thread, at start-up or in tests.
PinBoardCalls* setPinBoard(PinBoardCalls* board);

}  // namespace PinRequests
