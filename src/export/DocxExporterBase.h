#pragma once

#include "data/DocumentTokenizer.h"
#include "export/DocxBuilder.h"
#include "export/Exporters.h"
#include "utils/Range.h"

#include <list>
#include <map>
#include <memory>
#include <string>

class Code;
class DocRange;
class Document;
class Memo;
class Passage;
class wxString;

/// The base of the Word exporters of the views, the code system, the summaries and the AI
/// documentation: its own builder, one tokenizer per document read (timestamps in the transcript
/// form, with the text's time offset), and the rendering steps they share: document tokens as
/// runs with their style bits, memos and AI impulses as shaded paragraphs with their right-aligned
/// source and model lines, code and label items, headings whose marked word "AI" is emphasised,
/// and document references. The warnings flag (`withWarnings`) is set when a document read had a
/// damaged paragraph structure, and is never cleared. Copyable: the builder, the cached tokenizers
/// and the flag are copied. One thread at a time.
class DocxExporterBase : public DocumentExporter {
public:
    /// The lines `exportAIImpulsSourceMeta` writes.
    enum AIImpulsMetaParts { SOURCE_ONLY = 0, LABEL_ONLY = 1, SOURCE_AND_LABEL = 2 };

    /// The space kept between a text area and the memo area after it (twentieths of a point).
    static const std::string MEMO_AREA_GAP;
    /// The marker of the word "AI" in the language texts of labels and headings.
    static const std::wstring AI_MARKER;

    /// How many paragraphs each token of a run opens. The tokenizer marks the starts of
    /// non-empty paragraphs only; memos keep their empty paragraphs, so the paragraphs passed
    /// over since the last token count as well.
    class ParagraphSteps {
    public:
        /// `last`: the paragraph index the run continues (-1 before a document's first).
        explicit ParagraphSteps(int last = -1) : m_last(last) {}
        int opened(const DocumentToken& token);

    private:
        int m_last;
    };

    DocxExporterBase() = default;
    DocxExporterBase(const DocxExporterBase& other) = default;
    DocxExporterBase& operator=(const DocxExporterBase& other) = default;
    ~DocxExporterBase() override = default;

    const DocxBuilder& getBuilder() const { return m_builder; }

    // Token rendering.
    /// The token's bold, italic, underline and strike-through bits, its emphasis as the AI
    /// emphasis bit and, with `withComments`, the shading of the comment it lies in.
    static unsigned char getStylings(const DocumentToken& token, bool withComments);
    /// Adds the token's content as a run; while `trimLeading` is set, leading blanks, tabs, line
    /// feeds and carriage returns are cut off, and the flag is cleared once other text follows.
    static void addTokenText(DocxBuilder& b, const DocumentToken& token, unsigned bits,
                             bool& trimLeading);
    /// Writes the tokens into the own builder: the first continues the current paragraph, each
    /// later paragraph start opens a standard paragraph (comment paragraph in a memo); empty
    /// paragraphs of texts are dropped, those of memos kept.
    void processTokenList(const std::list<DocumentToken>& tokens, bool withComments);
    /// From the first token's start to the last token's end; the null range for no tokens.
    static Range shownRangeOf(const std::list<DocumentToken>& tokens);

    // Token lists and tokenizers.
    /// The document's tokenizer, made on first use and kept for the export.
    DocumentTokenizer& getTokenizer(const std::shared_ptr<Document>& doc);
    std::list<DocumentToken> buildPassageTokens(const std::shared_ptr<Passage>& p);
    /// One token list per passage, each from its document's cached tokenizer.
    std::list<std::list<DocumentToken>>
    buildRangeTokenList(const std::list<std::shared_ptr<DocRange>>& passages);

    // Memos, comments and AI impulses.
    /// The memo's paragraphs (AI impulse paragraphs for an AI impulse, else comment
    /// paragraphs), followed for an AI impulse by its source line and model label.
    void exportComment(DocxBuilder& b, const std::shared_ptr<Memo>& memo, bool withComments);
    void exportComment(const std::shared_ptr<Memo>& memo, bool withComments);
    /// The source line and/or the model label of an AI impulse; whether a line was written.
    bool exportAIImpulsSourceMeta(DocxBuilder& b, const std::shared_ptr<Memo>& memo, bool indented,
                                  AIImpulsMetaParts parts, const Range& range);
    bool exportAIImpulsSourceMeta(const std::shared_ptr<Memo>& memo, bool indented,
                                  AIImpulsMetaParts parts, const Range& range);
    /// The source line of a memo that is no AI impulse; whether it was written.
    static bool exportMemoSourceMeta(DocxBuilder& b, const std::shared_ptr<Memo>& memo,
                                     bool indented, const Range& range);
    /// The distinct model labels of an AI impulse's meta information, sorted and joined by ", "
    /// (UTF-8); empty for other memos.
    static std::string buildAIImpulsMetaLabel(const std::shared_ptr<Memo>& memo);
    /// An AI impulse whose living owner is a text, a group or an AI comment.
    static bool hasAIImpulsArea(const std::shared_ptr<Memo>& memo);
    /// An AI impulse on an AI comment that covers exactly `range` of `doc`.
    static bool isAIImpulsSourceRange(const std::shared_ptr<Memo>& memo,
                                      const std::shared_ptr<Document>& doc, const Range& range);
    /// Frames the last paragraph in the memo shading with a thick bar of the owning code's colour.
    static void addCodeMemoBorder(DocxBuilder& b, const std::shared_ptr<Memo>& memo);
    static void tightenGapToMemoArea(DocxBuilder& b);
    /// Ends the current text area with an empty line 3 pt high.
    static void insertMemoDocumentSpace(DocxBuilder& b);

    // Codes, labels, headings and references.
    /// The code's name; for the code of all AI impulses its language text with the AI marker.
    static std::wstring codeLabel(const std::shared_ptr<Code>& code);
    static void exportCodeItem(DocxBuilder& b, const std::shared_ptr<Code>& code);
    static void exportLabelItem(DocxBuilder& b, const std::string& text);
    /// Writes `text` into the last paragraph with every AI marker as "AI" in "q7AIWordChar".
    static void addTextWithAIEmphasis(DocxBuilder& b, const std::wstring& text);
    static void insertHeadingWithAIEmphasis(DocxBuilder& b, const std::wstring& text, int level);
    void insertHeadingWithAIEmphasis(const std::wstring& text, int level);
    /// The centred two-line note on the interpretation method of the AI dialogues, in the AI
    /// colour; nothing when both lines are empty.
    static void insertHybridInterpretationHint(DocxBuilder& b);
    /// A right-aligned reference line after the last paragraph; nothing for an empty text.
    static void exportDocumentReference(DocxBuilder& b, const std::string& text);

    /// Exactly an AI impulse.
    static bool isAIImpuls(const std::shared_ptr<Memo>& memo);
    /// The owner's memos that are exactly plain memos, in stored order.
    static std::list<std::shared_ptr<Memo>> plainMemosOf(const class Memoable& owner);
    /// The bold rule between two memos of one owner.
    static const std::string MEMO_SEPARATOR;

    /// The text of a language key (the key itself without a language table), UTF-8 or wide.
    static std::string langText(const char* key);
    static std::wstring langWText(const char* key);

protected:
    /// Notes a tokenizer's warning.
    void noteWarnings(const DocumentTokenizer& tokenizer);
    void resetBuilder() { m_builder = DocxBuilder(); }

    DocxBuilder m_builder;

private:
    std::map<std::shared_ptr<Document>, DocumentTokenizer,
             std::owner_less<std::shared_ptr<Document>>>
        m_tokenizers;
};
