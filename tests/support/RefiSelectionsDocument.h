#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

namespace testsupport {

/// A REFI-QDA project document of one code and one text source "Interview" whose plain text
/// holds a speaker line for each of `selections` coded words (at least one line), as another
/// program exports a coded interview. With `plainFile` the plain text goes there, and the
/// source names it as the archive's entry `plainEntry` ("sources/<guid>.txt"); without, the
/// document holds it.
inline std::string refiSelectionsDocument(long selections, std::string* plainFile = nullptr,
                                          std::string* plainEntry = nullptr)
{
    const auto guid = [](long kind, long n) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "00000000-0000-4%03ld-8000-%012ld", kind, n);
        return std::string(buffer);
    };
    std::string plain;
    std::string body;
    body.reserve(static_cast<std::size_t>(std::max(0L, selections)) * 220);
    for (long n = 0; n < std::max(1L, selections); ++n) {
        const long start = static_cast<long>(plain.size());
        plain +=
            (n % 2 == 0 ? "I: Und dann kam er " : "B: Ja gut war es ") + std::to_string(n) + "\n";
        if (n < selections) {
            body += "<PlainTextSelection guid=\"" + guid(2, n) + "\" startPosition=\"" +
                    std::to_string(start + 3) + "\" endPosition=\"" + std::to_string(start + 6) +
                    "\"><Coding guid=\"" + guid(3, n) + "\"><CodeRef targetGUID=\"" + guid(1, 0) +
                    "\"/></Coding></PlainTextSelection>\n";
        }
    }
    const std::string source = guid(4, 0);
    std::string opening = "<TextSource guid=\"" + source + "\" name=\"Interview\"";
    if (plainFile != nullptr) {
        opening += " plainTextPath=\"internal://" + source + ".txt\">\n";
        *plainFile = std::move(plain);
        if (plainEntry != nullptr) {
            *plainEntry = "sources/" + source + ".txt";
        }
    } else {
        opening += "><PlainTextContent>" + plain + "</PlainTextContent>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Project xmlns=\"urn:QDA-XML:project:1.0\" name=\"interview\" origin=\"test\">\n"
           "<CodeBook><Codes><Code guid=\"" +
           guid(1, 0) + "\" name=\"C\" isCodable=\"true\"/></Codes></CodeBook>\n<Sources>" +
           opening + body + "</TextSource></Sources>\n</Project>\n";
}

}  // namespace testsupport
