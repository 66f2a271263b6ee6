#include "media/InstallMedia.h"

#include "data/MediaLengthProbe.h"
#include "media/MediaUtils.h"

void installMedia()
{
    MediaLengthProbe::setProbe([](const std::wstring& path) {
        return MediaUtils::getInstance().getMediaLengthMillis(boost::filesystem::path(path));
    });
}
