/*
 * Keeps one process-wide probe function and forwards length queries to it.
 */
#include "data/MediaLengthProbe.h"

#include <utility>

namespace {

MediaLengthProbe::Probe& probe()
{
    // Built on first use, so registration works even during static initialisation.
    static MediaLengthProbe::Probe current;
    return current;
}

}  // namespace

MediaLengthProbe::Probe MediaLengthProbe::setProbe(Probe newProbe)
{
    return std::exchange(probe(), std::move(newProbe));
}

std::optional<std::int64_t> MediaLengthProbe::getMediaLengthMillis(const std::wstring& path)
{
    const Probe& current = probe();
    return current ? current(path) : std::nullopt;
}
