#include "utils/xml/XmlUtils.h"

#include <xercesc/util/TransService.hpp>

std::string XmlUtils::xmlCh2Str(const XMLCh* text)
{
    if (text == nullptr) {
        return {};
    }
    const xercesc::TranscodeToStr utf8(text, "utf-8");
    const char* bytes = reinterpret_cast<const char*>(utf8.str());
    return bytes != nullptr ? std::string(bytes) : std::string();
}
