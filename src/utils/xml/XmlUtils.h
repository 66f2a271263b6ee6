#pragma once

#include <xercesc/util/XercesDefs.hpp>

#include <string>

/// String helpers for the XML parser library. The library must be initialised
/// (`xercesc::XMLPlatformUtils::Initialize`) before any of them is called.
class XmlUtils {
public:
    XmlUtils() = delete;

    /// The NUL-terminated UTF-16 text of the parser library as UTF-8, transcoded with the
    /// library's "utf-8" transcoder; the result ends at the first NUL. A null pointer gives an
    /// empty string. Never fails for valid UTF-16; what a lone surrogate gives is the library's
    /// affair (it may throw a `xercesc::XMLException` or yield bytes that are not UTF-8).
    static std::string xmlCh2Str(const XMLCh* text);
};
