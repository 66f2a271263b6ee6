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
#include <utility>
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

/// The white space between words: a word's end, as the window breaks its lines.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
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
    speakerTurns = saturatingAdd(speakerTurns, other.speakerTurns);
    runPairs = saturatingAdd(runPairs, other.runPairs);
    words = saturatingAdd(words, other.words);
    return *this;
}

std::uint64_t ImportCost::bytes() const
{
    const std::pair<std::uint64_t, std::uint64_t> parts[] = {
        {characters, MemoryBudget::BYTES_PER_CHARACTER},
        {words, MemoryBudget::BYTES_PER_WORD},
        {paragraphs, MemoryBudget::BYTES_PER_PARAGRAPH},
        {styleRuns, MemoryBudget::BYTES_PER_STYLE_RUN},
        {speakerTurns, MemoryBudget::BYTES_PER_SPEAKER_TURN},
        {runPairs, MemoryBudget::BYTES_PER_RUN_PAIR},
    };
    std::uint64_t total = 0;
    for (const auto& [count, bytes] : parts) {
        total = saturatingAdd(total, saturatingTimes(count, bytes));
    }
    return total;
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

namespace {

/// Counts a plain text's bytes part by part; a part ends after a line end (or, in a line
/// longer than a part, before a CR or the first byte of a NEL).
class PlainCount {
public:
    void add(std::string_view bytes)
    {
        const char* data = bytes.data();
        const std::size_t size = bytes.size();
        m_cost.characters += size;
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            const bool space = isSpace(c);
            m_cost.words += !space && !m_inWord ? 1 : 0;
            m_inWord = !space;
            if (c == '\n') {
                ++m_cost.paragraphs;
            } else if (c == '\r') {
                // CR LF is one line end; a CR alone is one too.
                if (i + 1 >= size || data[i + 1] != '\n') {
                    ++m_cost.paragraphs;
                }
            } else if (c == '\x85' && i > 0 && data[i - 1] == '\xC2') {
                // NEL in UTF-8 (a lone 0x85 is Windows-1252's ellipsis).
                ++m_cost.paragraphs;
            } else if (c == ':') {
                ++m_colons;
            }
        }
    }
    ImportCost result() const
    {
        ImportCost cost = m_cost;
        cost.speakerTurns = std::min(m_colons, cost.paragraphs);
        return cost;
    }

private:
    ImportCost m_cost{0, 1, 0};
    std::uint64_t m_colons = 0;
    /// A word may go on in the next part.
    bool m_inWord = false;
};

/// Counts an RTF file's bytes part by part; a part ends after a group's border (or before a
/// control word).
class RtfCount {
public:
    void add(std::string_view bytes)
    {
        const char* data = bytes.data();
        const std::size_t size = bytes.size();
        m_cost.characters += size;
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
                m_inWord = false;
                if (breaksParagraph(word)) {
                    // The reader makes the break text of the run it ends, and what follows
                    // begins a run of the next paragraph.
                    ++m_cost.paragraphs;
                    newRun();
                    endParagraph();
                    m_runsInParagraph = 1;
                } else if (m_textSinceBorder) {
                    newRun();
                }
                i = end;
            } else if (c == '{' || c == '}') {
                if (m_textSinceBorder) {
                    newRun();
                }
                m_inWord = false;
                ++i;
            } else {
                // A new run begins where a control word or a group's border follows text; runs
                // of control words without text between them make one run.
                if (c != '\r' && c != '\n') {
                    m_textSinceBorder = true;
                }
                const bool space = isSpace(c);
                m_cost.words += !space && !m_inWord ? 1 : 0;
                m_inWord = !space;
                m_colons += c == ':' ? 1 : 0;
                ++i;
            }
        }
    }
    ImportCost result() const
    {
        RtfCount last = *this;
        last.endParagraph();
        last.m_cost.speakerTurns = std::min(m_colons, m_cost.paragraphs);
        return last.m_cost;
    }

private:
    void newRun()
    {
        ++m_cost.styleRuns;
        ++m_runsInParagraph;
        m_textSinceBorder = false;
    }
    void endParagraph()
    {
        m_cost.runPairs = saturatingAdd(m_cost.runPairs, m_runsInParagraph * m_runsInParagraph);
        m_runsInParagraph = 0;
    }

    ImportCost m_cost{0, 1, 1};
    bool m_textSinceBorder = false;
    std::uint64_t m_runsInParagraph = 1;
    std::uint64_t m_colons = 0;
    bool m_inWord = false;
};

}  // namespace

ImportCost MemoryBudget::countPlainBytes(std::string_view bytes)
{
    PlainCount count;
    count.add(bytes);
    return count.result();
}

ImportCost MemoryBudget::countRtfBytes(std::string_view bytes)
{
    RtfCount count;
    count.add(bytes);
    return count.result();
}

ImportCost MemoryBudget::countText(std::wstring_view text)
{
    ImportCost cost;
    cost.characters = text.size();
    cost.paragraphs = 1;
    bool inWord = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool space = (c < 0x80 && isSpace(static_cast<char>(c))) || c == 0x2029 || c == 0x85;
        cost.words += !space && !inWord ? 1 : 0;
        inWord = !space;
        if (c == L'\n' || c == 0x2029 || c == 0x85 ||
            (c == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n'))) {
            ++cost.paragraphs;
        }
        cost.speakerTurns += c == L':' ? 1 : 0;
    }
    cost.speakerTurns = std::min(cost.speakerTurns, cost.paragraphs);
    return cost;
}

ImportCost MemoryBudget::countDocument(const Q7Document& document)
{
    static constexpr std::string_view PARAGRAPH_SEPARATOR = "\xE2\x80\xA9";
    ImportCost cost{0, 1, 0};
    std::uint64_t runsInParagraph = 0;
    for (auto it = document.getElementsBegin(); it != document.getElementsEnd(); ++it) {
        const std::string& text = (*it)->getTextRef();
        const ImportCost element = countPlainBytes(text);
        std::uint64_t breaks = element.paragraphs - 1;
        for (std::size_t at = text.find(PARAGRAPH_SEPARATOR); at != std::string::npos;
             at = text.find(PARAGRAPH_SEPARATOR, at + PARAGRAPH_SEPARATOR.size())) {
            ++breaks;
        }
        cost.characters += element.characters;
        cost.words += element.words;
        cost.paragraphs += breaks;
        cost.speakerTurns += static_cast<std::uint64_t>(std::count(text.begin(), text.end(), ':'));
        ++cost.styleRuns;
        ++runsInParagraph;
        if (breaks > 0) {
            // The element's run ends its paragraph; what follows its last break begins the next.
            cost.runPairs = saturatingAdd(cost.runPairs, runsInParagraph * runsInParagraph);
            cost.runPairs = saturatingAdd(cost.runPairs, breaks - 1);
            runsInParagraph = 1;
        }
    }
    cost.runPairs = saturatingAdd(cost.runPairs, runsInParagraph * runsInParagraph);
    cost.speakerTurns = std::min(cost.speakerTurns, cost.paragraphs);
    return cost;
}

std::optional<ImportCost> MemoryBudget::countFile(const boost::filesystem::path& path, bool rtf)
{
    std::ifstream in(path.string(), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // Read whole into a buffer the size of the file would keep what the count is to spare; in
    // parts the count keeps one part.
    constexpr std::size_t PART = std::size_t{1} << 20;
    std::vector<char> buffer(PART);
    std::string part;
    PlainCount plain;
    RtfCount rich;
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        part.append(buffer.data(), got);
        const std::size_t cut = in ? blockEnd(part, rtf) : part.size();
        const std::string_view counted(part.data(), cut);
        if (rtf) {
            rich.add(counted);
        } else {
            plain.add(counted);
        }
        part.erase(0, cut);
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return rtf ? rich.result() : plain.result();
}

wxString MemoryBudget::describe(const ImportCost& cost)
{
    const auto number = [](std::uint64_t n) {
        return wxString::Format("%llu", static_cast<unsigned long long>(n));
    };
    wxString text = languagePrefs ? languagePrefs->GetPref("IMPORT_COST_PARTS") : wxString();
    if (text.empty()) {
        text = "%s characters, %s words, %s paragraphs (%s of them speakers' turns) and %s style "
               "runs";
    }
    return wxString::Format(text, number(cost.characters), number(cost.words),
                            number(cost.paragraphs), number(cost.speakerTurns),
                            number(cost.styleRuns));
}

wxString MemoryBudget::megabytesOf(std::uint64_t bytes)
{
    return wxString::Format("%llu",
                            static_cast<unsigned long long>((bytes + (1u << 20) - 1) >> 20));
}
