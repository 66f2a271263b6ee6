/*
 * Answers for documents without passages or speakers, and keeps the one process-wide overlays
 * object that `get` reads and `set` swaps.
 */
#include "data/DocumentOverlays.h"

#include <utility>

#include "data/PassageOverlays.h"

namespace {

std::shared_ptr<const DocumentOverlays>& installedDocumentOverlays()
{
    // Created on first use and never deleted, so the slot stays usable while other static objects
    // are destroyed.
    static auto* overlays =
        new std::shared_ptr<const DocumentOverlays>(std::make_shared<PassageOverlays>());
    return *overlays;
}

}  // namespace

std::optional<std::wstring> DocumentOverlays::getSpeakerName(const std::shared_ptr<Document>&,
                                                             int) const
{
    return std::nullopt;
}

void DocumentOverlays::copyPassages(const std::shared_ptr<Document>&,
                                    const std::shared_ptr<Document>&, int) const
{
}

bool DocumentOverlays::hasCodings(const std::shared_ptr<Document>&) const
{
    return false;
}

std::wstring DocumentOverlays::getPassageReference(const Memoable&) const
{
    return {};
}

const DocumentOverlays& DocumentOverlays::get()
{
    return *installedDocumentOverlays();
}

std::shared_ptr<const DocumentOverlays>
DocumentOverlays::set(std::shared_ptr<const DocumentOverlays> overlays)
{
    // The slot gives up its share here, so a reference from an earlier `get` may depend on the
    // returned pointer being kept.
    return std::exchange(installedDocumentOverlays(),
                         overlays ? std::move(overlays) : std::make_shared<PassageOverlays>());
}
