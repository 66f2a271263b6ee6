#pragma once

// The fixed parts of the Word packages that `DocxBuilder` writes, and the fonts they embed.
// Internal to the export library.

#include <cstddef>
#include <string>
#include <vector>

namespace docx {

/// The bytes of a font file built into the program; empty when the build had no such file.
struct FontBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

/// One embedded font file: the family it belongs to, the font-table elements that name it
/// ("embedRegular", ...), its part below "word/fonts/", its relationship id and the text in the
/// font table that its key replaces. The font table's embed elements, the font relationships
/// and the package entries are all made from this table, so a font that the build lacks leaves
/// no reference behind.
struct EmbeddedFont {
    std::string family;
    std::vector<std::string> embeds;
    std::string file;
    std::string relationshipId;
    std::string keyPlaceholder;
    FontBytes bytes;

    bool isBuiltIn() const { return bytes.size > 0; }
};

/// In the order their keys are drawn: Maven Pro Regular, Maven Pro Bold, Hack Regular.
const std::vector<EmbeddedFont>& embeddedFonts();

/// The built-in font files (defined in the generated source of the build).
FontBytes hackRegular();
FontBytes mavenProRegular();
FontBytes mavenProBold();

extern const std::string documentIntro;
extern const std::string documentOutro;
/// With "#CURDATE#" for the creation time.
extern const std::string coreXmlPrototype;

const std::string& contentTypesXml();
const std::string& appXml();
/// The style sheet, its style names in the language of the text table (the ids never change).
std::string stylesXml();
/// With the key placeholders of `embeddedFonts`.
const std::string& fontTableXml();
const std::string& documentRelsXml();
const std::string& packageRelsXml();
const std::string& fontTableRelsXml();
const std::string& numberingXml();
const std::string& settingsXml();
const std::string& webSettingsXml();

}  // namespace docx
