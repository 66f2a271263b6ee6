/*
 * Rewrites a wide string step by step, each step handing back the transformer so that calls chain.
 * The trims erase in place, while the other steps build a new string in one pass and move it over
 * the text. The order in the preparation chain matters: paragraph signs are merged before they
 * turn into line feeds, then long runs of line feeds are cut. Numbering comes last, as it finds
 * paragraphs by the blank lines the earlier steps leave.
 */
#include "data/ContentTransformer.h"

#include <cwctype>

namespace {

constexpr wchar_t PARAGRAPH_SIGN = 0x2029;

// Follows the C locale in force. Line feeds count as white space, so the trims also remove blank
// lines at the ends.
bool isLocaleSpace(wchar_t c)
{
    return std::iswspace(static_cast<wint_t>(c)) != 0;
}

}  // namespace

ContentTransformer& ContentTransformer::collapseConsecutiveParagraphs()
{
    std::wstring out;
    out.reserve(m_text.size());
    for (const wchar_t c : m_text) {
        // Drops a sign only when the last character written is one too; the empty test must come
        // before `back()`, which is undefined on an empty string.
        if (c != PARAGRAPH_SIGN || out.empty() || out.back() != PARAGRAPH_SIGN) {
            out.push_back(c);
        }
    }
    m_text = std::move(out);
    return *this;
}

ContentTransformer& ContentTransformer::convertParagraphsToNewlines()
{
    std::wstring out;
    out.reserve(m_text.size() + 16);
    for (const wchar_t c : m_text) {
        if (c == PARAGRAPH_SIGN) {
            out += L"\n\n";
        } else {
            out.push_back(c);
        }
    }
    m_text = std::move(out);
    return *this;
}

ContentTransformer& ContentTransformer::collapseMultipleNewlines()
{
    std::wstring out;
    out.reserve(m_text.size());
    std::size_t run = 0;
    for (const wchar_t c : m_text) {
        // Counts the line feeds in a row, the current one included: in "a\n\n\n\nb" the third and
        // fourth reach 3 and 4 and are dropped.
        run = c == L'\n' ? run + 1 : 0;
        if (run <= 2) {
            out.push_back(c);
        }
    }
    m_text = std::move(out);
    return *this;
}

ContentTransformer& ContentTransformer::trimTrailingWhitespace()
{
    std::size_t end = m_text.size();
    while (end > 0 && isLocaleSpace(m_text[end - 1])) {
        --end;
    }
    m_text.erase(end);
    return *this;
}

ContentTransformer& ContentTransformer::trimLeadingWhitespace()
{
    std::size_t start = 0;
    while (start < m_text.size() && isLocaleSpace(m_text[start])) {
        ++start;
    }
    m_text.erase(0, start);
    return *this;
}

ContentTransformer& ContentTransformer::trim()
{
    return trimTrailingWhitespace().trimLeadingWhitespace();
}

ContentTransformer& ContentTransformer::normalizeLineEndings()
{
    std::wstring out;
    out.reserve(m_text.size());
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (m_text[i] == L'\r') {
            out.push_back(L'\n');
            // Skips the second half of a CR LF pair, which would otherwise give two line feeds;
            // "\r\r\n" still gives two, one for the lone CR.
            if (i + 1 < m_text.size() && m_text[i + 1] == L'\n') {
                ++i;
            }
        } else {
            out.push_back(m_text[i]);
        }
    }
    m_text = std::move(out);
    return *this;
}

ContentTransformer& ContentTransformer::trimWhitespaceBeforeNewlines()
{
    std::wstring out;
    out.reserve(m_text.size());
    for (const wchar_t c : m_text) {
        if (c == L'\n') {
            // Takes back white space already written, but stops at an earlier line feed, so "a \n
            // \nb" becomes "a\n\nb" and keeps its blank line.
            while (!out.empty() && out.back() != L'\n' && isLocaleSpace(out.back())) {
                out.pop_back();
            }
        }
        out.push_back(c);
    }
    m_text = std::move(out);
    return *this;
}

ContentTransformer& ContentTransformer::prepareForTransmission()
{
    return collapseConsecutiveParagraphs()
        .convertParagraphsToNewlines()
        .collapseMultipleNewlines()
        .trimTrailingWhitespace();
}

ContentTransformer& ContentTransformer::toAIQuery(int firstNumber)
{
    return prepareForTransmission().addParagraphNumbers(firstNumber);
}

ContentTransformer& ContentTransformer::addParagraphNumbers(int firstNumber)
{
    std::wstring out;
    out.reserve(m_text.size() + 100);
    int number = firstNumber;
    bool paragraphStart = true;
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        if (paragraphStart) {
            out += L"[" + std::to_wstring(number++) + L"] ";
            paragraphStart = false;
        }
        const wchar_t c = m_text[i];
        // A pair of line feeds is consumed as one break, and the number waits for a following
        // character, so a break at the end gets none. From 1, "a\n\nb" becomes "[1] a\n\n[2] b"
        // and 3 is stored. A third line feed would itself open a numbered paragraph, so runs must
        // be cut to two beforehand.
        if (c == L'\n' && i + 1 < m_text.size() && m_text[i + 1] == L'\n') {
            out += L"\n\n";
            ++i;
            paragraphStart = true;
        } else {
            out.push_back(c);
            paragraphStart = c == PARAGRAPH_SIGN;
        }
    }
    m_text = std::move(out);
    m_lastParagraphNumber = number;
    return *this;
}
