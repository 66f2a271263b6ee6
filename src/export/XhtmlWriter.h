#pragma once

#include "export/xhtml/CodeStyle.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Code;
class Coding;
class Comment;
class Document;
class Memo;
class Paragraph;
class Passage;
class Project;
class StyledPassage;
class Text;

/// The order of passages that open at one position: earlier start, then longer, then by kind
/// (paragraph, comment, coding, styled run, meta information, others), and codings by their
/// codes' places in the code system (an ancestor before its descendants).
struct PassageComparator {
    bool operator()(const std::shared_ptr<Passage>& a, const std::shared_ptr<Passage>& b) const;
};

/// One text as a self-contained XHTML 1.0 Strict page in UTF-8 for the browser's print view:
/// numbered paragraphs with their timestamps and speaker names written out, codings as coloured
/// underlines (up to six parallel lines) with superscript links into the code system, comments
/// shaded with their memos inline, the text's memos, then the code system. Overlapping passages
/// are written as properly nested spans, closed and reopened where they cross. The code styles
/// and colour numbers are taken from the project once, when the writer is made; a writer serves
/// one page. Only reads the model; main thread.
class XhtmlWriter {
public:
    /// A passage opening (true) or closing (false) at a position.
    using Tag = std::pair<std::shared_ptr<Passage>, bool>;
    using TagList = std::list<Tag>;
    using PositionTagMap = std::map<int, TagList>;

    explicit XhtmlWriter(std::shared_ptr<Project> project);

    /// The whole page.
    std::string write(const std::shared_ptr<Text>& text);

    static std::string buildHtmlIntro();
    std::string buildHtmlHead() const;
    std::string buildHtmlBody(const std::shared_ptr<Text>& text);
    static std::string buildHtmlOuttro();

    /// Per position the closing tags (reverse processing order), then the opening tags
    /// (processing order): the paragraphs (of a text the non-empty ones), then the codings,
    /// comments and styled runs in passage order.
    static PositionTagMap buildPositionTagMap(const std::shared_ptr<Document>& document);
    /// Codings and comments (AI comments included).
    static bool isRenderableRegistryPassage(const Passage& passage);
    /// A paragraph that holds nothing but its separator.
    static bool isParaEmpty(const std::shared_ptr<Paragraph>& paragraph);

    /// The markup of the text or of one memo.
    std::string buildDocument(const std::shared_ptr<Document>& document);
    static std::string buildDocumentIntro(const std::shared_ptr<Document>& document);
    static std::string buildTextIntro(const std::shared_ptr<Text>& text);
    static std::string buildMemoIntro(const std::shared_ptr<Memo>& memo);
    static std::string buildTextMemoIntro(const std::shared_ptr<Memo>& memo);
    static std::string buildCommentMemoIntro(const std::shared_ptr<Memo>& memo);
    static std::string buildParaIntro(const std::shared_ptr<Document>& document,
                                      int paragraphNumber);
    static std::string buildStyleIntro(const std::shared_ptr<StyledPassage>& styled);

    /// The first free underline slot of 1 to 6 (`slots[1]` to `slots[6]`); -1 when all are
    /// taken.
    static int getFreeLine(const bool* slots);
    /// Whether no other coding closes after `coding` in the tags of its end position.
    static bool isLastCoding(const std::shared_ptr<Coding>& coding, const TagList& tags);
    /// One superscript group of links; codings whose code is gone get none.
    std::string buildCodeLinks(const std::vector<std::shared_ptr<Coding>>& codings);
    std::string buildSingleCodeLink(const std::shared_ptr<Coding>& coding);
    /// The memos and AI impulses of the comment, inline.
    std::string buildCommentDocuments(const std::shared_ptr<Comment>& comment);
    /// The model line of an AI impulse of an AI comment; empty for other memos.
    static std::string buildAIImpulsSourceLabel(const std::shared_ptr<Memo>& memo);
    /// Writes out the timestamp signs of `piece`, which starts at `pieceStart` in the text, as
    /// the text's display times.
    static void replaceTimestamps(std::wstring& piece, const std::shared_ptr<Text>& text,
                                  int pieceStart);
    /// UTF-8 with the XML specials escaped, without paragraph separators and without the
    /// characters XML 1.0 cannot carry, so that the page is always well-formed.
    static std::string asXhtmlString(const std::wstring& text);
    /// The language text of the key, escaped.
    static std::string getPrefAsXhtml(const std::string& key);

    /// The link that shows and hides the elements of class `clazz` (display `style` when shown),
    /// labelled with the texts of the two keys; it starts with the elements shown.
    static std::string buildToggleLink(const std::string& id, const std::string& clazz,
                                       const std::string& style, const std::string& showKey,
                                       const std::string& hideKey);
    static std::string buildScriptPart();
    std::string buildStylePart() const;
    /// Border, text and background rules of each code colour, ordered by colour text.
    std::string buildColorStyles() const;
    static std::string buildStyleStyles();
    std::string buildCodeSystem();
    std::string buildCodeEntry(const std::shared_ptr<Code>& code);

    /// The number of each distinct code colour ("#RRGGBB"), from 1 in pre-order of the codes.
    const std::map<std::wstring, int>& getColorIndexes() const { return colorIndexes; }
    /// The record of the code; a default one is added for a code the writer does not know.
    CodeStyle& getCodeStyle(const std::shared_ptr<Code>& code);

private:
    void populateMaps();

    std::shared_ptr<Project> project;
    std::map<std::shared_ptr<Code>, CodeStyle> codeStyles;
    std::map<std::wstring, int> colorIndexes;
};
