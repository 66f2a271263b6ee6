/*
 * Turns the cues of a text into the bytes of a subtitle file and writes them. doExport has the
 * whole source built in memory before it calls the file writer, so a stop or an exception while
 * the cues are made comes before any writing.
 */
#include "export/SrtTextExporter.h"

#include "data/Text.h"
#include "export/SrtCueBuilder.h"
#include "files/FileUtils.h"
#include "utils/Converter.h"
#include "utils/LongWork.h"

#include <stdexcept>

namespace {

/// UTF-8 of the cue text; code points that UTF-8 cannot carry (lone surrogates) are left out.
std::string cueUtf8(const std::wstring& text)
{
    std::wstring kept;
    kept.reserve(text.size());
    for (const wchar_t c : text) {
        const auto code = static_cast<char32_t>(c);
        if (code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF)) {
            kept += c;
        }
    }
    return Converter::wstr2str(kept);
}

}  // namespace

std::string SrtTextExporter::buildSrtSource(const std::shared_ptr<Text>& text) const
{
    std::string out = "\xEF\xBB\xBF";
    // build returns its cues by value, so the loop does not depend on the temporary builder.
    for (const SrtCue& cue : SrtCueBuilder(m_options).build(text)) {
        LongWork::checkStop();
        out += std::to_string(cue.index) + "\r\n";
        out += Converter::wstr2str(SrtCueBuilder::formatTimestamp(cue.startMillis)) + " --> " +
               Converter::wstr2str(SrtCueBuilder::formatTimestamp(cue.endMillis)) + "\r\n";
        // The second line end makes the empty line that separates a cue from the next.
        out += cueUtf8(cue.text) + "\r\n\r\n";
    }
    return out;
}

void SrtTextExporter::doExport(const std::shared_ptr<Text>& text,
                               const boost::filesystem::path& path)
{
    if (!text) {
        throw std::invalid_argument("No text to export");
    }
    if (!FileUtils::writeTextFile(buildSrtSource(text), path)) {
        throw std::runtime_error("The subtitles could not be written: " + path.string());
    }
}
