#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

/// One entry of an RTF font table as the grammar reads it; a value the entry does not give is 0.
struct RtfFont {
    int number = 0;
    int codePage = 0;
    int charset = 0;
};

/// The part of `RtfState` saved at a group start and restored at its end.
struct RtfStateData {
    int unicodeCount = 1;
    int codePage = 1252;
    int highSurrogate = -1;
    /// Inside a tracked deletion ("\deleted"), whose text is not the document's.
    bool deleted = false;
};

/// The character-decoding state of one RTF parse: the font table with each font's code page,
/// the current code page, the Unicode fallback count, a pending lead byte of a double-byte
/// character, a pending high surrogate, and whether the text is a tracked deletion. Escapes and
/// bytes above 0x7F are decoded through ICU converters named "windows-<code page>"; every result is
/// valid UTF-8 (bytes a code page does not map, or bytes of a code page without converter, become
/// U+FFFD). One parse, one thread.
class RtfState {
public:
    /// Acts on "uc" (fallback count), "f" (font switch), "deleted" (a tracked deletion, ended
    /// by "deleted0" or "plain"); ignores every other word.
    void evalControl(const std::string& word, int param);
    /// Whether the text at this place was deleted by a tracked change.
    bool isDeleted() const { return m_current.deleted; }
    /// Makes the font's code page current; an undefined font is entered with code page 0.
    void activateFont(int number);
    /// Registers the fonts of one table; the first definition of a number wins. An entry
    /// without code page takes the one of its character set.
    void addFonts(const std::vector<RtfFont>& fonts);
    /// The Windows code page of an RTF character set; 0 when unknown.
    static int getCpForCharset(int charset);

    /// The UTF-8 text of one hex escape (0 to 255) in the current code page; empty while the
    /// byte is the lead byte of a double-byte character, and for the byte 0.
    std::string evalHexChar(int byte);
    /// The UTF-8 text of one byte of plain text: ASCII as it is, other bytes decoded like hex
    /// escapes in the current code page (so no raw byte of a code page reaches the document).
    std::string evalTextByte(unsigned char byte);
    /// The UTF-8 text of one Unicode escape (negative values as RTF writes code units above
    /// 32767); surrogate pairs are joined, unpaired surrogates give U+FFFD.
    std::string evalUnicodeChar(int value);
    int getUnicodeCount() const { return m_current.unicodeCount; }
    int getCodePage() const { return m_current.codePage; }

    void saveState();
    /// Nothing when no state is saved.
    void restoreState();

private:
    std::string decode(const std::string& bytes) const;
    bool isLeadByte(int byte) const;

    RtfStateData m_current;
    std::deque<RtfStateData> m_stateStack;
    int m_leadByte = 0;
    bool m_leadFromText = false;
    std::map<int, RtfFont> m_fontTable;
};
