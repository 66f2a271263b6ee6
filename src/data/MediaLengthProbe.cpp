#include "data/MediaLengthProbe.h"

namespace {

MediaLengthProbe::Probe& probe()
{
    static MediaLengthProbe::Probe current;
    return current;
}

}  // namespace

void MediaLengthProbe::setProbe(Probe newProbe)
{
    probe() = std::move(newProbe);
}

std::optional<std::int64_t> MediaLengthProbe::getMediaLengthMillis(const std::wstring& path)
{
    const Probe& current = probe();
    return current ? current(path) : std::nullopt;
}
