#include "media/InstallMedia.h"

#include "data/MediaLengthProbe.h"
#include "media/MediaUtils.h"
#include "media/MpvLibrary.h"

void installMedia()
{
    // The window that is built next creates its player; the library loads meanwhile.
    MpvLibrary::startLoading();
    MediaLengthProbe::setProbe([](const std::wstring& path) {
        return MediaUtils::getInstance().getMediaLengthMillis(boost::filesystem::path(path));
    });
}
