/*
 * Decodes the bytes and escapes of an RTF parse into UTF-8. Font tables fill a map by font number,
 * a font switch copies that font's code page into the current state, and hex escapes and non-ASCII
 * text bytes then go through an ICU converter for that page. Code page, fallback count, pending
 * high surrogate and deletion flag are saved and restored with the groups; the font map and the
 * pending lead byte are not.
 */
#include "rtf/RtfState.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

const std::map<int, int> charsetCodepageMap = {
    {0, 1252},   {77, 10000}, {85, 10006}, {86, 10081}, {88, 10029}, {89, 10007}, {128, 932},
    {129, 949},  {134, 936},  {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
    {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250}, {254, 437},  {255, 850},
};

const std::string REPLACEMENT = "\xEF\xBF\xBD";

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

/// The converter of the code page, or null when ICU has none under that name.
ConverterPtr openConverter(int codePage)
{
    // Page 0 means that none is known (an undefined font, or a character set outside the map), so
    // ICU is not asked.
    if (codePage <= 0) {
        return nullptr;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::string name = "windows-" + std::to_string(codePage);
    ConverterPtr converter(ucnv_open(name.c_str(), &status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return converter;
}

std::string toUtf8(const icu::UnicodeString& text)
{
    std::string result;
    text.toUTF8String(result);
    return result;
}

}  // namespace

void RtfState::evalControl(const std::string& word, int param)
{
    if (word == "uc") {
        m_current.unicodeCount = param;
    } else if (word == "f") {
        activateFont(param);
    } else if (word == "deleted") {
        // The grammar passes 1 for a word without a number, so "\deleted" sets the flag and
        // "\deleted0" ends it.
        m_current.deleted = param != 0;
    } else if (word == "plain") {
        m_current.deleted = false;
    }
}

void RtfState::activateFont(int number)
{
    auto found = m_fontTable.find(number);
    if (found == m_fontTable.end()) {
        RtfFont font;
        font.number = number;
        found = m_fontTable.emplace(number, font).first;
    }
    m_current.codePage = found->second.codePage;
}

void RtfState::addFonts(const std::vector<RtfFont>& fonts)
{
    // Works on a copy, as a missing code page is filled in here: an entry with charset 128 and no
    // page is stored with 932, one with neither gets 1252 through charset 0.
    for (RtfFont font : fonts) {
        if (font.codePage == 0) {
            font.codePage = getCpForCharset(font.charset);
        }
        m_fontTable.emplace(font.number, font);
    }
}

int RtfState::getCpForCharset(int charset)
{
    const auto found = charsetCodepageMap.find(charset);
    return found == charsetCodepageMap.end() ? 0 : found->second;
}

// Asks ICU which bytes can start a two-byte character in the current page. Single-byte pages and
// pages without a converter answer false, so their bytes are decoded one at a time.
bool RtfState::isLeadByte(int byte) const
{
    ConverterPtr converter = openConverter(m_current.codePage);
    if (!converter || ucnv_getMaxCharSize(converter.get()) < 2) {
        return false;
    }
    UConverterType type = ucnv_getType(converter.get());
    if (type != UCNV_DBCS && type != UCNV_MBCS && type != UCNV_EBCDIC_STATEFUL) {
        return false;
    }
    UBool starters[256] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucnv_getStarters(converter.get(), starters, &status);
    return U_SUCCESS(status) && starters[byte & 0xFF];
}

std::string RtfState::decode(const std::string& bytes) const
{
    ConverterPtr converter = openConverter(m_current.codePage);
    if (!converter) {
        // Without a converter for the code page only ASCII can be trusted.
        std::string result;
        for (const char c : bytes) {
            if (static_cast<unsigned char>(c) < 0x80) {
                result += c;
            } else {
                result += REPLACEMENT;
            }
        }
        return result;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.get(),
                                  status);
    if (U_FAILURE(status)) {
        return REPLACEMENT;
    }
    return toUtf8(text);
}

// A converter lives for one call only, so half a character cannot wait inside it; it waits in
// m_leadByte, where 0 means none. In page 932 the byte 0x82 is stored and gives an empty string,
// then 0xA0 completes the pair 82 A0, which decodes to U+3042.
std::string RtfState::evalHexChar(int byte)
{
    byte &= 0xFF;
    std::string bytes;
    if (m_leadByte != 0) {
        bytes = {static_cast<char>(m_leadByte), static_cast<char>(byte)};
    } else if (isLeadByte(byte)) {
        m_leadByte = byte;
        m_leadFromText = false;
        return {};
    } else {
        if (byte == 0) {
            return {};
        }
        bytes = std::string(1, static_cast<char>(byte));
    }
    m_leadByte = 0;
    return decode(bytes);
}

std::string RtfState::evalTextByte(unsigned char byte)
{
    // A lead byte of plain text takes the next plain byte as its trail byte, whatever its value;
    // a lead byte of a hex escape waits for the next hex escape.
    if (byte < 0x80 && (m_leadByte == 0 || !m_leadFromText)) {
        return std::string(1, static_cast<char>(byte));
    }
    // Must be read before evalHexChar, which clears or sets m_leadByte: only a lead byte stored by
    // this very call is marked as coming from plain text.
    const bool pending = m_leadByte != 0;
    std::string text = evalHexChar(byte);
    if (!pending && m_leadByte != 0) {
        m_leadFromText = true;
    }
    return text;
}

std::string RtfState::evalUnicodeChar(int value)
{
    // Turns the signed parameter into a 16-bit code unit: -10179 becomes 0xD83D and -8704 becomes
    // 0xDE00.
    const int unit = static_cast<int>(static_cast<unsigned int>(value) & 0xFFFFu);
    icu::UnicodeString result;
    const auto isHigh = [](int u) { return u >= 0xD800 && u <= 0xDBFF; };
    const auto isLow = [](int u) { return u >= 0xDC00 && u <= 0xDFFF; };
    if (m_current.highSurrogate != -1) {
        const int high = m_current.highSurrogate;
        m_current.highSurrogate = -1;
        if (isLow(unit)) {
            // For 0xD83D and 0xDE00 this is 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600.
            result.append(
                static_cast<UChar32>(0x10000 + (high - 0xD800) * 0x400 + (unit - 0xDC00)));
            return toUtf8(result);
        }
        // The stored half found no partner and is replaced; the new unit is still handled below
        // and may itself be a high half that waits.
        result.append(static_cast<UChar32>(0xFFFD));
    }
    if (isLow(unit)) {
        result.append(static_cast<UChar32>(0xFFFD));
    } else if (isHigh(unit)) {
        m_current.highSurrogate = unit;
    } else {
        result.append(static_cast<UChar32>(unit));
    }
    return toUtf8(result);
}

void RtfState::saveState()
{
    m_stateStack.push_back(m_current);
}

void RtfState::restoreState()
{
    if (m_stateStack.empty()) {
        return;
    }
    m_current = m_stateStack.back();
    m_stateStack.pop_back();
}
