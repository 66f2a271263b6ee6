#include "rtf/RtfGrammar.h"

#include "rtf/RtfState.h"

#include <boost/phoenix/bind/bind_function.hpp>
#include <boost/phoenix/bind/bind_member_function.hpp>
#include <boost/phoenix/core.hpp>
#include <boost/phoenix/object/construct.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/phoenix/stl/container.hpp>
#include <boost/range/iterator_range.hpp>
#include <boost/spirit/include/qi.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace qi = boost::spirit::qi;
namespace phx = boost::phoenix;

namespace {

const std::string PAR = "\xE2\x80\xA9";

// The keyword tables, built during static initialisation and only read afterwards.

struct cwords_ : qi::symbols<char, CommandEnum> {
    cwords_()
    {
        add("unknown", UNKNOWN)("b", BOLD)("i", ITALIC);
        for (const char* word : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                 "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                 "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
            add(word, UNDERLINE);
        }
        add("strike", STRIKETHROUGH)("striked", STRIKETHROUGH)("ulnone", NO_UNDERLINE);
        add("plain", RESET);
    }
} const cwords;

struct specChars_ : qi::symbols<char, std::string> {
    specChars_()
    {
        add("sect", PAR)("par", PAR)("line", "\n")("tab", "\t")("bullet", "\xE2\x80\xA2");
        add("emdash", "\xE2\x80\x94")("emspace", "\xE2\x80\x83")("endash", "\xE2\x80\x93");
        add("enspace", "\xE2\x80\x82")("qmspace", "\xE2\x80\x85")("lquote", "\xE2\x80\x98");
        add("rquote", "\xE2\x80\x99")("ldblquote", "\xE2\x80\x9C")("rdblquote", "\xE2\x80\x9D");
        // A table cell ends as a paragraph does (the last paragraph of a cell has no "\par");
        // a row ends with its last cell.
        add("cell", PAR)("nestcell", PAR);
    }
} const specChars;

struct csymbols_ : qi::symbols<char, std::string> {
    csymbols_()
    {
        add("\\", "\\")("{", "{")("}", "}")("~", "\xC2\xA0")("_", "\xE2\x80\x91");
        add("|", "")("-", "")(":", "")("\n", PAR)("\r", PAR);
    }
} const csymbols;

struct ignDests_ : qi::symbols<char> {
    ignDests_()
    {
        for (const char* key :
             {"aftncn",       "aftnsep",      "aftnsepc", "author",    "buptim",       "category",
              "colortbl",     "comment",      "company",  "creatim",   "field",        "header",
              "footer",       "headerl",      "headerr",  "headerf",   "footerl",      "footerr",
              "footerf",      "footnote",     "ftncn",    "ftnsep",    "ftnsepc",      "g",
              "gridtbl",      "hl",           "hlloc",    "hlsrc",     "hlfr",         "keycode",
              "keywords",     "listlevel",    "listtext", "leveltext", "levelnumbers", "manager",
              "nonesttables", "operator",     "password", "printim",   "private",      "revtim",
              "xe",           "shp",          "sp",       "pict",      "stylesheet",   "subject",
              "title",        "windowcaption"}) {
            add(key);
        }
    }
} const ignDests;

// Character classes on single bytes, taken as unsigned. Control words are made of ASCII
// letters and their numbers of ASCII digits only: a byte of 0x80 or above ends a word or its
// number, so a letter of the document's code page may follow directly (\fs24\xC4).

bool isLetter(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

bool isLetterOrDigit(std::uint8_t c)
{
    return isLetter(c) || isDigit(c);
}

/// Control characters that are dropped from plain text. The bytes 0x80 to 0x9F are not among
/// them: they are characters of the Windows code pages and are decoded like any other byte.
bool isDroppedControl(std::uint8_t c)
{
    return c < 0x20 || c == 0x7F;
}

bool isWhite(std::uint8_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0xA0;
}

bool isPlain(std::uint8_t c)
{
    return c != '{' && c != '}' && c != '\\' && !isDroppedControl(c);
}

/// A byte of a timestamp format: a line break of the source ends the format like a space.
bool isTsByte(std::uint8_t c)
{
    return c != '{' && c != '}' && c != '\\' && c != ' ' && c != '\r' && c != '\n';
}

bool isSpeakerByte(std::uint8_t c)
{
    return isTsByte(c) && c != '#';
}

/// The parameter of a control word: an optional sign and any number of digits. A value beyond
/// the range of int (RTF writers use 16 or 32 bits) is clamped to it, so that one odd word does
/// not fail the whole document.
template <typename Text> int clampedParameter(const Text& text)
{
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<int>::max()} + 1;
    auto it = text.begin();
    const bool negative = it != text.end() && *it == '-';
    if (it != text.end() && (*it == '-' || *it == '+')) {
        ++it;
    }
    std::int64_t value = 0;
    for (; it != text.end(); ++it) {
        value = std::min(value * 10 + (*it - '0'), LIMIT);
    }
    return static_cast<int>(std::clamp<std::int64_t>(negative ? -value : value,
                                                     std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

void setNumber(RtfFont& font, int value)
{
    font.number = value;
}

void setCodePage(RtfFont& font, int value)
{
    font.codePage = value;
}

void setCharset(RtfFont& font, int value)
{
    font.charset = value;
}

template <typename It> class RtfGrammarImpl : public qi::grammar<It> {
public:
    explicit RtfGrammarImpl(Q7Document& document)
        : RtfGrammarImpl::base_type(m_document), m_doc(document)
    {
        using phx::ref;
        using qi::_1;
        using qi::_a;
        using qi::_b;
        using qi::_pass;
        using qi::_val;
        using qi::byte_;
        using qi::eps;
        using qi::lit;
        using qi::omit;

        m_letter %= byte_[_pass = phx::bind(&isLetter, _1)];
        m_digit %= byte_[_pass = phx::bind(&isDigit, _1)];
        m_letterOrDigit %= byte_[_pass = phx::bind(&isLetterOrDigit, _1)];
        m_white %= byte_[_pass = phx::bind(&isWhite, _1)];
        m_controlByte %= byte_[_pass = phx::bind(&isDroppedControl, _1)];
        m_plainByte %= byte_[_pass = phx::bind(&isPlain, _1)];
        m_tsByte %= byte_[_pass = phx::bind(&isTsByte, _1)];
        m_speakerByte %= byte_[_pass = phx::bind(&isSpeakerByte, _1)];

        // RTF writers break lines anywhere between words and groups; outside text (where they
        // are dropped as control characters) the grammar skips them at every place it expects
        // a particular word or brace.
        m_breaks = *(lit('\r') | lit('\n'));

        m_open = lit('{')[_pass = phx::bind(&RtfGrammarImpl::enter, this)];
        m_close = lit('}')[phx::bind(&RtfGrammarImpl::leave, this)];
        // Takes back the save of a group attempt that failed after its opening brace (a group
        // that is not a font entry or a document comment); the group is then read otherwise.
        m_failRestore = eps[phx::bind(&RtfGrammarImpl::leave, this)] >> !eps;
        // A group whose items do not reach its closing brace (end of input, a byte no rule
        // reads) fails in every reading, and with it the document. The parse is marked failed
        // so that no other alternative reads the group again: each further group fails at its
        // brace, which keeps the time of a failing parse linear in the input.
        m_groupFail = eps[phx::bind(&RtfGrammarImpl::abandon, this)] >> !eps;

        m_document = m_breaks >> lit('{') >>
                     +(m_item[phx::bind(&RtfGrammarImpl::addText, this, _1)]) >> lit('}') >>
                     omit[*byte_];

        m_item = m_textItem[_val = _1] | m_control | m_ignoredGroup | m_group;

        m_group = m_open >> ((*(m_item[phx::bind(&RtfGrammarImpl::addText, this, _1)]) >> m_close) |
                             m_groupFail);

        m_textGroup = m_open >> ((*(m_item[_val += _1]) >> m_close) | m_groupFail);

        m_ignoredGroup = lit('{') >> m_breaks >> lit('\\') >>
                         (lit('*') | (ignDests >> !m_letter)) >>
                         eps[_pass = phx::bind(&RtfGrammarImpl::enter, this)] >>
                         ((*m_skippedItem >> m_close) | m_groupFail);

        m_skippedItem = omit[m_textItem] | m_control | m_ignoredGroup | omit[m_textGroup];

        m_escape %= lit('\\') >> (m_specChar | m_controlSymbol | m_unicodeChar | m_hexChar);
        m_textItem = m_escape[_val = _1] | byte_(std::uint8_t(0x09))[_val = "\t"] |
                     omit[m_controlByte] |
                     m_plainByte[_val = phx::bind(&RtfState::evalTextByte, ref(m_state), _1)];

        m_specChar %= specChars >> !m_letter >> omit[m_parameter];
        m_controlSymbol %= csymbols;

        m_unicodeChar = lit('u') >> !m_letter >> m_parameter[_a = _1] >>
                        eps[_val = phx::bind(&RtfState::evalUnicodeChar, ref(m_state), _a)] >>
                        qi::repeat(phx::bind(&RtfGrammarImpl::skipCount,
                                             this))[omit[*m_white] >> omit[m_textItem]];

        m_hexChar = lit('\'') >>
                    qi::uint_parser<unsigned, 16, 2, 2>()[_val = phx::bind(&RtfState::evalHexChar,
                                                                           ref(m_state), _1)];

        m_control = lit('\\') >> (m_fontTable[phx::bind(&RtfState::addFonts, ref(m_state), _1)] |
                                  m_info | m_controlWord);

        m_controlWord = m_word[_a = _1] >> m_parameter[_b = _1] >>
                        eps[(phx::bind(&Q7Document::evaluateCommand, ref(m_doc),
                                       phx::bind(&RtfGrammar::getCE, _a), _b),
                             phx::bind(&RtfState::evalControl, ref(m_state), _a, _b))];

        m_word %= +m_letter;
        m_number = qi::raw[-(lit('-') | lit('+')) >> +m_digit]
                          [_val = phx::bind(&clampedParameter<boost::iterator_range<It>>, _1)];
        m_parameter %= (m_number | qi::attr(1)) >> (lit(' ') | !m_letterOrDigit);

        m_fontTable = lit("fonttbl") >> -lit(' ') >> m_breaks >>
                      +((m_bracedFontEntry[phx::push_back(_val, _1)] |
                         m_fontEntry[phx::push_back(_val, _1)]) >>
                        m_breaks);

        // A braced entry may carry anything after its semicolon; it is dropped up to the brace.
        m_bracedFontEntry =
            m_open >> ((m_fontEntry[_val = _1] >> ((*m_skippedItem >> m_close) | m_groupFail)) |
                       m_failRestore);

        // Whether the input is a font entry is decided by its head alone (the font number and
        // one item before the semicolon), so no group in it is ever read a second time; an
        // entry without semicolon ends where its items end.
        m_fontEntry =
            eps[_val = phx::construct<RtfFont>()] >> m_breaks >> -m_themeFont >> m_breaks >>
            lit("\\f") >> m_parameter[phx::bind(&setNumber, _val, _1)] >> !lit(';') >> !lit('}') >>
            !qi::eoi >>
            *(!lit(';') >> ((lit("\\fcharset") >> m_parameter[phx::bind(&setCharset, _val, _1)]) |
                            (lit("\\cpg") >> m_parameter[phx::bind(&setCodePage, _val, _1)]) |
                            omit[m_textItem] | m_control | m_ignoredGroup | omit[m_textGroup])) >>
            -lit(';');

        m_themeFont = lit("\\flomajor") | lit("\\fhimajor") | lit("\\fdbmajor") |
                      lit("\\fbimajor") | lit("\\flominor") | lit("\\fhiminor") |
                      lit("\\fdbminor") | lit("\\fbiminor");

        m_info = lit("info") >> -lit(' ') >> m_breaks >>
                 +(((m_open >> m_breaks >> ((m_docComment >> m_close) | m_failRestore)) |
                    m_docComment | m_control | m_ignoredGroup | omit[m_textGroup]) >>
                   m_breaks);

        m_docComment = lit("\\doccomm") >>
                       *(m_breaks >> -lit(' ') >> m_breaks >>
                         (m_tsFormat[phx::bind(&Q7Document::setTsFormat, ref(m_doc), _1)] |
                          m_speakerList[phx::bind(&Q7Document::setSpeakerList, ref(m_doc), _1)])) >>
                       m_breaks;

        m_tsFormat %= lit("TS:") >> *m_tsByte;
        m_speakerList = lit("#SPEAKER_LIST_START#") >>
                        *(m_speakerByte[_val += _1] | lit('\r') | lit('\n')) >>
                        lit("#SPEAKER_LIST_END#");
    }

    bool failed() const { return m_failed; }

private:
    bool enter()
    {
        if (m_failed || m_depth >= RtfGrammar::MAX_GROUP_DEPTH) {
            m_failed = true;
            return false;
        }
        ++m_depth;
        m_state.saveState();
        m_doc.saveCommands();
        return true;
    }

    void leave()
    {
        --m_depth;
        m_state.restoreState();
        m_doc.restoreCommands();
    }

    void abandon() { m_failed = true; }

    /// The text of a tracked deletion is left out, but for its paragraph ends: a paragraph
    /// whose text was deleted stays as one, as the Word reader keeps it.
    void addText(const std::string& text)
    {
        if (!m_state.isDeleted() || text == PAR) {
            m_doc.addText(text);
        }
    }

    std::size_t skipCount() const
    {
        return static_cast<std::size_t>(std::max(0, m_state.getUnicodeCount()));
    }

    using Byte = qi::rule<It, std::uint8_t()>;
    using Text = qi::rule<It, std::string()>;
    using Plain = qi::rule<It>;

    Byte m_letter, m_digit, m_letterOrDigit, m_white, m_controlByte, m_plainByte, m_tsByte,
        m_speakerByte;
    Plain m_open, m_close, m_failRestore;
    Plain m_breaks, m_groupFail;
    Plain m_document, m_group, m_ignoredGroup, m_skippedItem, m_control, m_themeFont;
    Text m_item, m_textGroup, m_textItem, m_escape, m_specChar, m_controlSymbol, m_hexChar, m_word,
        m_info, m_docComment, m_tsFormat, m_speakerList;
    qi::rule<It, std::string(), qi::locals<int>> m_unicodeChar;
    qi::rule<It, qi::locals<std::string, int>> m_controlWord;
    qi::rule<It, int()> m_number, m_parameter;
    qi::rule<It, std::vector<RtfFont>()> m_fontTable;
    qi::rule<It, RtfFont()> m_fontEntry, m_bracedFontEntry;

    Q7Document& m_doc;
    RtfState m_state;
    int m_depth = 0;
    /// Set when the parse cannot succeed any more (a group not closed, nesting too deep).
    bool m_failed = false;
};

}  // namespace

bool RtfGrammar::parse(const char* first, const char* last, Q7Document& document)
{
    RtfGrammarImpl<const char*> grammar(document);
    const bool ok = qi::parse(first, last, grammar);
    return ok && !grammar.failed();
}

bool RtfGrammar::parse(const std::string& content, Q7Document& document)
{
    return parse(content.data(), content.data() + content.size(), document);
}

CommandEnum RtfGrammar::getCE(const std::string& name)
{
    const CommandEnum* found = cwords.find(name);
    return found ? *found : UNKNOWN;
}
