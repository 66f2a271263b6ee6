#include "data/DocumentOverlays.h"

#include "data/PassageOverlays.h"

namespace {

std::shared_ptr<const DocumentOverlays>& installed()
{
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
    return *installed();
}

void DocumentOverlays::install(std::shared_ptr<const DocumentOverlays> overlays)
{
    installed() = overlays ? std::move(overlays) : std::make_shared<PassageOverlays>();
}
