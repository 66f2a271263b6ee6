/*
 * Registers the callback that answers media-length queries through `MediaUtils`, looked up at each
 * probe.
 */
#include "media/InstallMedia.h"

#include "data/MediaLengthProbe.h"
#include "media/MediaUtils.h"
#include "utils/Converter.h"

void installMedia()
{
    MediaLengthProbe::setProbe([](const std::wstring& path) {
        return MediaUtils::getInstance().getMediaLengthMillis(Converter::wstr2BoostPath(path));
    });
}
