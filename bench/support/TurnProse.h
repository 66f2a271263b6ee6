#pragma once

#include <array>
#include <random>
#include <string>

/// The words of one speaker turn of the benchmarks' transcripts of many turns: about 70
/// characters of plain prose from a fixed vocabulary, ending with a full stop.
inline std::wstring turnProse(std::mt19937& random)
{
    static const std::array<const wchar_t*, 40> PROSE = {
        L"we",      L"went",     L"to",      L"the",     L"market",  L"every",  L"morning",
        L"before",  L"school",   L"and",     L"my",      L"mother",  L"always", L"said",
        L"that",    L"it",       L"was",     L"a",       L"long",    L"way",    L"but",
        L"I",       L"remember", L"how",     L"quiet",   L"village", L"felt",   L"in",
        L"winter,", L"when",     L"nobody",  L"came",    L"by.",     L"Well,",  L"perhaps",
        L"so.",     L"Yes,",     L"exactly", L"because", L"then"};
    const std::size_t length = 50 + random() % 40;
    std::wstring body;
    while (body.size() < length) {
        if (!body.empty()) {
            body += L' ';
        }
        body += PROSE[random() % PROSE.size()];
    }
    if (body.back() == L',') {
        body.back() = L'.';
    } else if (body.back() != L'.') {
        body += L'.';
    }
    return body;
}
