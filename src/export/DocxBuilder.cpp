/*
 * Collects a Word document as a list of paragraphs and writes it out as a zipped package. Opening
 * a paragraph goes through appendParagraph, and the text, tab, line break and property calls then
 * extend whichever paragraph is last, so callers open first and fill afterwards. When writing, the
 * paragraphs are joined into the body, the date and fresh font keys are filled into the prepared
 * parts, and the fonts are scrambled with the same keys that the font table names. The archive is
 * finished in a temporary folder before it takes the place of the target.
 */
#include "export/DocxBuilder.h"

#include "data/Code.h"
#include "export/DocxPackage.h"
#include "export/OrderedZipWriter.h"
#include "export/PrivateTempFolder.h"
#include "export/RefiExportUtils.h"
#include "files/FileUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"
#include "utils/xml/XmlUtils.h"

#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/Timestamp.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace {

/// Key text to key bytes: the hexadecimal digits read as bytes in the order written, stored
/// last byte first.
std::array<unsigned char, 16> guidStringToBytes(const std::string& text)
{
    std::string digits;
    // Braces and hyphens are skipped, so the 38 characters of a generated key shrink to 32 digits.
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)) != 0) {
            digits += c;
        }
    }
    std::array<unsigned char, 16> key{};
    if (digits.size() != 32) {
        return key;
    }
    for (std::size_t i = 0; i < 16; ++i) {
        // Each pair of digits is one byte, filled in from the back: the first pair lands in
        // key[15] and the last in key[0]. The number conversion cannot fail, as only hexadecimal
        // digits were collected.
        key[15 - i] = static_cast<unsigned char>(std::stoi(digits.substr(2 * i, 2), nullptr, 16));
    }
    return key;
}

/// The embedded-font obfuscation of the Office Open XML packages: the first 32 bytes XORed with
/// the key bytes.
std::string obfuscate(const docx::FontBytes& font, const std::string& keyText)
{
    // Works on a copy, so the built-in font data stays as it is for the next document.
    std::string bytes(reinterpret_cast<const char*>(font.data), font.size);
    const std::array<unsigned char, 16> key = guidStringToBytes(keyText);
    // The 16 key bytes are used twice, so byte 16 meets key[0] again. The minimum keeps a font
    // shorter than 32 bytes within its bounds.
    for (std::size_t i = 0; i < std::min<std::size_t>(32, bytes.size()); ++i) {
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ key[i % 16]);
    }
    return bytes;
}

// The search goes on behind the inserted text, so a replacement that contains the search text ends
// properly: "a" to "aa" turns "aba" into "aabaa". The search text must not be empty, because an
// empty one is found at each position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// One part of the package: its path in the archive and its content. Parts marked as stored are
// written without compression.
struct Entry {
    std::string name;
    std::string content;
    bool stored = false;
};

}  // namespace

// Makes the conversion reachable from other source files, which cannot see into the unnamed
// namespace.
std::array<unsigned char, 16> q7_docx_guid_string_to_bytes_test(const std::string& text)
{
    return guidStringToBytes(text);
}

// The paragraph added here becomes the current one, so the text calls that follow go into it.
DocxBuilder& DocxBuilder::appendParagraph(DocxParagraph paragraph)
{
    // A quit of the program ends a long export here, a paragraph at a time.
    LongWork::checkStop();
    m_paragraphs.push_back(std::move(paragraph));
    return *this;
}

DocxBuilder& DocxBuilder::addText(const std::string& text)
{
    return addText(text, 0);
}

DocxBuilder& DocxBuilder::addText(const std::string& text, unsigned char bits)
{
    if (!text.empty() && !m_paragraphs.empty()) {
        m_paragraphs.back().appendText(text, bits);
    }
    return *this;
}

DocxBuilder& DocxBuilder::addTextWithCharStyle(const std::string& text, const std::string& style)
{
    if (!text.empty() && !m_paragraphs.empty()) {
        m_paragraphs.back().appendTextWithCharStyle(text, style);
    }
    return *this;
}

DocxBuilder& DocxBuilder::addCode(const Code* code)
{
    if (code != nullptr && !m_paragraphs.empty()) {
        m_paragraphs.back().appendCode(*code);
    }
    return *this;
}

DocxBuilder& DocxBuilder::newStandardParagraph()
{
    return appendParagraph(DocxParagraph());
}

DocxBuilder& DocxBuilder::newStyleParagraph(const std::string& style)
{
    return appendParagraph(DocxParagraph(style));
}

// The paragraph with the break stays current, so text added next stands in it, at the top of the
// new page.
DocxBuilder& DocxBuilder::newPage()
{
    newStandardParagraph();
    m_paragraphs.back().addPageBreak();
    return *this;
}

namespace {

// Either preference is enough for the fixed-width styles, and without a preferences object the
// ordinary ones are used. The memo and comment paragraph methods ask again for each paragraph.
bool commentsInMono()
{
    return mainPrefs != nullptr && (mainPrefs->GetPrefBool(PREFID_TEXT_IN_FIXED_WIDTH) ||
                                    mainPrefs->GetPrefBool(PREFID_COMMENT_AS_MONO));
}

}  // namespace

DocxBuilder& DocxBuilder::newMemoParagraph()
{
    return newStyleParagraph(commentsInMono() ? "q7MonoMemo" : "q7Memo");
}

DocxBuilder& DocxBuilder::newCommentParagraph()
{
    return newStyleParagraph(commentsInMono() ? "q7MonoKommentar" : "q7Kommentar");
}

DocxBuilder& DocxBuilder::newAICommentMemoParagraph()
{
    return newStyleParagraph(commentsInMono() ? "q7MonoAICommentMemo" : "q7AICommentMemo");
}

DocxBuilder& DocxBuilder::newAIImpulseParagraph()
{
    return newStyleParagraph(commentsInMono() ? "q7MonoAIImpulse" : "q7AIImpulse");
}

DocxBuilder& DocxBuilder::newSelectionParagraph()
{
    return newStyleParagraph("q7Auswahl");
}

// The paragraph before the removed one becomes current again and takes the text that follows.
DocxBuilder& DocxBuilder::removeLastParagraph()
{
    if (!m_paragraphs.empty()) {
        m_paragraphs.pop_back();
    }
    return *this;
}

DocxBuilder& DocxBuilder::newLine()
{
    if (!m_paragraphs.empty()) {
        m_paragraphs.back().addLineBreak();
    }
    return *this;
}

DocxBuilder& DocxBuilder::addTab()
{
    if (!m_paragraphs.empty()) {
        m_paragraphs.back().addTab();
    }
    return *this;
}

DocxBuilder& DocxBuilder::addParagraphProperty(const std::string& xml)
{
    if (!m_paragraphs.empty()) {
        m_paragraphs.back().addProperty(xml);
    }
    return *this;
}

DocxBuilder& DocxBuilder::insertHeading(const std::string& text, unsigned char level)
{
    const int shown = std::clamp<int>(level, 1, 4);
    newStandardParagraph();
    // Goes straight to the paragraph because addText drops an empty text, which would leave the
    // heading without a run.
    m_paragraphs.back().appendText(text, 0);
    m_paragraphs.back().setStyle("q7berschrift" + std::to_string(shown));
    return *this;
}

// The style belongs to the whole paragraph, so text that was already in it takes on the style as
// well. The fresh paragraph at the end keeps later text out of the title.
DocxBuilder& DocxBuilder::insertStyled(const std::string& text, const std::string& style)
{
    if (m_paragraphs.empty()) {
        newStandardParagraph();
    }
    m_paragraphs.back().appendText(text, 0);
    m_paragraphs.back().setStyle(style);
    return newStandardParagraph();
}

DocxBuilder& DocxBuilder::insertTitle(const std::string& text)
{
    return insertStyled(text, "Titel");
}

DocxBuilder& DocxBuilder::insertSubtitle(const std::string& text)
{
    return insertStyled(text, "Untertitel");
}

std::optional<bool> DocxBuilder::isParaEmpty() const
{
    if (m_paragraphs.empty()) {
        return std::nullopt;
    }
    return m_paragraphs.back().isEmpty();
}

void DocxBuilder::buildDocumentXml()
{
    // Cleared first, so that a second call replaces the body and does not append to it.
    m_body.clear();
    for (const DocxParagraph& paragraph : m_paragraphs) {
        LongWork::checkStop();
        m_body += paragraph.toString();
    }
}

std::string DocxBuilder::generateFontKey()
{
    std::string key = RefiGuidGenerator().next();
    // The lambda takes an unsigned char because toupper is undefined for negative character
    // values.
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "{" + key + "}";
}

std::string DocxBuilder::utf8(const std::wstring& text)
{
    return Converter::wstr2str(XmlUtils::toXmlSafeText(text));
}

void DocxBuilder::writeDocx(const boost::filesystem::path& target)
{
    buildDocumentXml();

    std::string core = docx::coreXmlPrototype;
    // A default timestamp is the current moment, and it is formatted in UTC.
    replaceAll(
        core, "#CURDATE#",
        Poco::DateTimeFormatter::format(Poco::Timestamp(), Poco::DateTimeFormat::ISO8601_FORMAT));

    const std::vector<docx::EmbeddedFont>& fonts = docx::embeddedFonts();
    std::vector<std::string> keys;
    std::string fontTable = docx::fontTableXml();
    // Each font gets a key, even one that is not built in, so that keys[i] belongs to fonts[i]
    // when the fonts are added below.
    for (const docx::EmbeddedFont& font : fonts) {
        keys.push_back(generateFontKey());
        replaceAll(fontTable, font.keyPlaceholder, keys.back());
    }

    // The order of this list is the order of the parts in the archive, beginning with the content
    // types.
    std::vector<Entry> entries = {
        {"[Content_Types].xml", docx::contentTypesXml()},
        {"docProps/core.xml", core},
        {"docProps/app.xml", docx::appXml()},
        {"word/document.xml", docx::documentIntro + m_body + docx::documentOutro},
        {"word/styles.xml", docx::stylesXml()},
        {"word/fontTable.xml", fontTable},
        {"word/_rels/document.xml.rels", docx::documentRelsXml()},
        {"_rels/.rels", docx::packageRelsXml()},
        {"word/_rels/fontTable.xml.rels", docx::fontTableRelsXml()},
        {"word/numbering.xml", docx::numberingXml()},
        {"word/settings.xml", docx::settingsXml()},
        {"word/webSettings.xml", docx::webSettingsXml()},
    };
    // The fonts go last, Hack first, stored: they are compressed already.
    for (const std::size_t index : {std::size_t{2}, std::size_t{0}, std::size_t{1}}) {
        // The indexes are fixed, so embeddedFonts() must supply at least three fonts. A change to
        // their order there has to be followed here.
        const docx::EmbeddedFont& font = fonts[index];
        if (font.isBuiltIn()) {
            // This must be the key that was written to the font table for this font; with another
            // one a reader could not restore the first 32 bytes.
            entries.push_back(
                {"word/fonts/" + font.file, obfuscate(font.bytes, keys[index]), true});
        }
    }

    const PrivateTempFolder folder("q7-docx-");
    const boost::filesystem::path archive = folder.path() / "package.docx";
    {
        // The enclosing block ends the life of the zip writer and the stream before the archive is
        // moved to its target.
        std::ofstream out(archive.string(), std::ios::binary | std::ios::trunc);
        if (!out) {
            throw std::runtime_error("The document could not be created: " + archive.string());
        }
        OrderedZipWriter zip(out);
        for (const Entry& entry : entries) {
            zip.add(entry.name, entry.content, entry.stored);
        }
        zip.close();
        // Closing flushes what is still buffered, so a full disk may show only now. That is why
        // the stream is tested once more afterwards.
        out.close();
        if (!out) {
            throw std::runtime_error("The document could not be written: " + archive.string());
        }
    }
    // Reached only when the archive was written completely; an exception above leaves the target
    // untouched.
    FileUtils::replaceFile(archive, target);
}
