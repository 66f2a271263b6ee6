#include "data/ContentTransformer.h"

#include <cwctype>

#include "utils/Definitions.h"

ContentTransformer& ContentTransformer::toAIQuery(int firstNumber)
{
    std::wstring lines;
    lines.reserve(m_text.size());
    for (const wchar_t c : m_text) {
        const bool breakChar = c == PAR_CHAR || c == L'\n';
        if (breakChar) {
            if (!lines.empty() && lines.back() != L'\n') {
                lines.push_back(L'\n');
            }
        } else {
            lines.push_back(c);
        }
    }
    const std::size_t last = lines.find_last_not_of(L" \t\n\r\v\f");
    lines.erase(last == std::wstring::npos ? 0 : last + 1);

    std::wstring result;
    result.reserve(lines.size() + lines.size() / 8 + 8);
    int number = firstNumber;
    std::size_t start = 0;
    while (start < lines.size()) {
        std::size_t end = lines.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = lines.size();
        }
        if (!result.empty()) {
            result.push_back(L'\n');
        }
        result += L"[" + std::to_wstring(number) + L"] ";
        result.append(lines, start, end - start);
        m_lastParagraphNumber = number++;
        start = end + 1;
    }
    m_text = std::move(result);
    return *this;
}

ContentTransformer& ContentTransformer::toAIContribution()
{
    std::wstring out;
    out.reserve(m_text.size());
    for (const wchar_t c : m_text) {
        const bool breaks = c == 0x2029 || c == L'\n' || c == L'\r';
        if (!breaks) {
            out += c;
        } else if (!out.empty() && out.back() != L'\n') {
            out += L'\n';
        }
    }
    while (!out.empty() && std::iswspace(out.back())) {
        out.pop_back();
    }
    m_text = std::move(out);
    return *this;
}
