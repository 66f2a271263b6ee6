#include "import/MemoryBudget.h"

#include "rtf/Q7Document.h"
#include "settings/PreferenceManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t MOST = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturatingAdd(std::uint64_t a, std::uint64_t b)
{
    return a > MOST - b ? MOST : a + b;
}

std::uint64_t saturatingTimes(std::uint64_t count, std::uint64_t factor)
{
    return factor != 0 && count > MOST / factor ? MOST : count * factor;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// The control words after which the RTF reader starts a paragraph (or a line, which the
/// import makes a paragraph of).
bool breaksParagraph(std::string_view word)
{
    static constexpr std::array<std::string_view, 6> BREAKS = {"par",  "sect", "line",
                                                               "cell", "row",  "nestcell"};
    return std::find(BREAKS.begin(), BREAKS.end(), word) != BREAKS.end();
}

/// Where a block of the file may end so that no line end or control word is cut in two: after
/// its last line end (or group border), else before a control word or line end it ends in.
std::size_t blockEnd(const std::string& block, bool rtf)
{
    const std::size_t border = block.find_last_of(rtf ? "{}" : "\n");
    if (border != std::string::npos) {
        return border + 1;
    }
    if (rtf) {
        const std::size_t word = block.rfind('\\');
        return word != std::string::npos && block.size() - word < 64 ? word : block.size();
    }
    return !block.empty() && (block.back() == '\r' || block.back() == '\xC2') ? block.size() - 1
                                                                              : block.size();
}

}  // namespace

ImportCost& ImportCost::operator+=(const ImportCost& other)
{
    characters = saturatingAdd(characters, other.characters);
    paragraphs = saturatingAdd(paragraphs, other.paragraphs);
    styleRuns = saturatingAdd(styleRuns, other.styleRuns);
    return *this;
}

std::uint64_t ImportCost::bytes() const
{
    std::uint64_t total = saturatingTimes(characters, MemoryBudget::BYTES_PER_CHARACTER);
    total = saturatingAdd(total, saturatingTimes(paragraphs, MemoryBudget::BYTES_PER_PARAGRAPH));
    return saturatingAdd(total, saturatingTimes(styleRuns, MemoryBudget::BYTES_PER_STYLE_RUN));
}

bool MemoryBudget::fits(const ImportCost& cost) const
{
    return (m_spent + cost).bytes() <= m_limit;
}

bool MemoryBudget::charge(const ImportCost& cost)
{
    if (!fits(cost)) {
        return false;
    }
    m_spent += cost;
    return true;
}

ImportCost MemoryBudget::countPlainBytes(std::string_view bytes)
{
    ImportCost cost{bytes.size(), 1, 0};
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            ++cost.paragraphs;
        } else if (c == '\r') {
            // CR LF is one line end; a CR alone is one too.
            if (i + 1 >= size || data[i + 1] != '\n') {
                ++cost.paragraphs;
            }
        } else if (c == '\x85' && i > 0 && data[i - 1] == '\xC2') {
            // NEL in UTF-8 (a lone 0x85 is Windows-1252's ellipsis).
            ++cost.paragraphs;
        }
    }
    return cost;
}

ImportCost MemoryBudget::countRtfBytes(std::string_view bytes)
{
    ImportCost cost{bytes.size(), 1, 1};
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    // A new run begins where a control word or a group's border follows text; runs of control
    // words without text between them make one run.
    bool textSinceBorder = false;
    std::size_t i = 0;
    while (i < size) {
        const char c = data[i];
        if (c == '\\' && i + 1 < size && isLetter(data[i + 1])) {
            std::size_t end = i + 1;
            while (end < size && isLetter(data[end])) {
                ++end;
            }
            const std::string_view word(data + i + 1, end - i - 1);
            // The word's number and the space that ends it are part of it, not text.
            if (end < size && data[end] == '-') {
                ++end;
            }
            while (end < size && data[end] >= '0' && data[end] <= '9') {
                ++end;
            }
            if (end < size && data[end] == ' ') {
                ++end;
            }
            if (breaksParagraph(word)) {
                ++cost.paragraphs;
                // The reader makes the break text of the run it ends.
                textSinceBorder = true;
            }
            if (textSinceBorder) {
                ++cost.styleRuns;
                textSinceBorder = false;
            }
            i = end;
        } else if (c == '{' || c == '}') {
            if (textSinceBorder) {
                ++cost.styleRuns;
                textSinceBorder = false;
            }
            ++i;
        } else {
            if (c != '\r' && c != '\n') {
                textSinceBorder = true;
            }
            ++i;
        }
    }
    return cost;
}

ImportCost MemoryBudget::countText(std::wstring_view text)
{
    ImportCost cost;
    cost.characters = text.size();
    cost.paragraphs = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\n' || c == 0x2029 || c == 0x85 ||
            (c == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n'))) {
            ++cost.paragraphs;
        }
    }
    return cost;
}

ImportCost MemoryBudget::countDocument(const Q7Document& document)
{
    static constexpr std::string_view PARAGRAPH_SEPARATOR = "\xE2\x80\xA9";
    ImportCost cost;
    cost.paragraphs = 1;
    for (auto it = document.getElementsBegin(); it != document.getElementsEnd(); ++it) {
        const std::string& text = (*it)->getTextRef();
        const ImportCost element = countPlainBytes(text);
        cost.characters += element.characters;
        cost.paragraphs += element.paragraphs - 1;
        for (std::size_t at = text.find(PARAGRAPH_SEPARATOR); at != std::string::npos;
             at = text.find(PARAGRAPH_SEPARATOR, at + PARAGRAPH_SEPARATOR.size())) {
            ++cost.paragraphs;
        }
        ++cost.styleRuns;
    }
    return cost;
}

std::optional<ImportCost> MemoryBudget::countFile(const boost::filesystem::path& path, bool rtf)
{
    std::ifstream in(path.string(), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Read whole into a buffer the size of the file would keep what the count is to spare; in
    // blocks the count keeps one block. A block ends after a line end or a group's border, so
    // that no line end or control word is cut in two.
    constexpr std::size_t BLOCK = std::size_t{1} << 20;
    std::string block;
    std::string carried;
    ImportCost cost;
    bool first = true;
    std::vector<char> buffer(BLOCK);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) {
            break;
        }
        block.assign(carried);
        block.append(buffer.data(), got);
        std::size_t cut = block.size();
        if (in) {
            cut = blockEnd(block, rtf);
        }
        carried.assign(block, cut, std::string::npos);
        block.resize(cut);
        ImportCost part = rtf ? countRtfBytes(block) : countPlainBytes(block);
        // Each part counts one paragraph (and one run) to begin with; the file has one.
        if (!first) {
            part.paragraphs -= 1;
            part.styleRuns -= rtf ? 1 : 0;
        }
        first = false;
        cost += part;
    }
    if (in.bad()) {
        return std::nullopt;
    }
    if (!carried.empty()) {
        ImportCost part = rtf ? countRtfBytes(carried) : countPlainBytes(carried);
        part.paragraphs -= first ? 0 : 1;
        part.styleRuns -= rtf && !first ? 1 : 0;
        cost += part;
        first = false;
    }
    if (first) {
        return rtf ? countRtfBytes({}) : countPlainBytes({});
    }
    return cost;
}

wxString MemoryBudget::describe(const ImportCost& cost)
{
    const auto number = [](std::uint64_t n) {
        return wxString::Format("%llu", static_cast<unsigned long long>(n));
    };
    wxString text = languagePrefs ? languagePrefs->GetPref("IMPORT_COST_PARTS") : wxString();
    if (text.empty()) {
        text = "%s characters, %s paragraphs and %s style runs";
    }
    return wxString::Format(text, number(cost.characters), number(cost.paragraphs),
                            number(cost.styleRuns));
}

wxString MemoryBudget::megabytesOf(std::uint64_t bytes)
{
    return wxString::Format("%llu",
                            static_cast<unsigned long long>((bytes + (1u << 20) - 1) >> 20));
}
