/*
 * Turns document tokens, memos, codes and headings into the paragraphs and runs of a
 * `DocxBuilder`. Passages are read through tokenizers cached per document, memos through a fresh
 * one, and `ParagraphSteps` tells for each token how many paragraphs to open before its text is
 * added. The static helpers write into the builder they are given, while the overloads without a
 * builder pass on `m_builder`. Order matters throughout: a paragraph property goes to the last
 * paragraph, so one set before a new paragraph is opened changes the text above, and one set after
 * it changes the new paragraph.
 */
#include "export/DocxExporterBase.h"

#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeColour.h"
#include "data/Comment.h"
#include "data/DataItemType.h"
#include "data/DocRange.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "settings/PreferenceManager.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <set>

// Kept as text because it is spliced into attribute values, both as spacing after a paragraph and
// as an exact line height, so a change moves both.
const std::string DocxExporterBase::MEMO_AREA_GAP = "60";
const std::wstring DocxExporterBase::AI_MARKER = L"<em>AI</em>";
// The parentheses matter: in braces the two values would be taken as a list of two characters
// instead of a count and a fill character.
const std::string DocxExporterBase::MEMO_SEPARATOR(36, '=');

namespace {

/// Six upper-case hexadecimal digits of a code's colour (black when it has none).
std::string colourHex(const Code& code)
{
    // Expects "#" and six digits, so "#1F4E79" gives "1F4E79"; a string of another length falls
    // back to black.
    const std::string html = code.getColour().getAsHtml();
    return html.size() == 7 ? html.substr(1) : std::string("000000");
}

bool isLeadingBlank(wchar_t c)
{
    // A no-break space is not in this list and so survives the trimming in `addTokenText`.
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ';
}

bool exactly(const DataItem& item, DataItemType type)
{
    // Compares the whole tag value, so an item of a more special type with its own value does not
    // match; `isA` is the wider test.
    return item.getTagValue() == type;
}

bool isA(const DataItem& item, DataItemType type)
{
    // The tag set is a bit mask, and one bit shared with `type` is enough to match.
    return (item.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

Range rangeOrWhole(const std::shared_ptr<Memo>& memo, const Range& range)
{
    // The null range stands for the whole memo, from 0 over its content length. The memo is
    // dereferenced here, so callers test it first.
    return range != Range::NULL_RANGE ? range : Range(0, memo->getContentLength());
}

}  // namespace

bool DocxExporterBase::isAIImpuls(const std::shared_ptr<Memo>& memo)
{
    // A null memo is no AI impulse, so a caller that leaves on false needs no null test of its
    // own.
    return memo && exactly(*memo, DataItemType::AI_IMPULS);
}

std::list<std::shared_ptr<Memo>> DocxExporterBase::plainMemosOf(const Memoable& owner)
{
    return owner.getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
}

std::string DocxExporterBase::langText(const char* key)
{
    return DocxBuilder::utf8(langWText(key));
}

std::wstring DocxExporterBase::langWText(const char* key)
{
    if (languagePrefs == nullptr) {
        return wxString(key).ToStdWstring();
    }
    return languagePrefs->GetPref(key).ToStdWstring();
}

int DocxExporterBase::ParagraphSteps::opened(const DocumentToken& token)
{
    // Without a paragraph index only the start flag counts, and `m_last` stays as it was.
    const int index = token.getParagraph(ANY_PARAGRAPH);
    if (index < 0) {
        return token.isParaStart() ? 1 : 0;
    }
    // With `m_last` at 2, a token in paragraph 5 gives 3 steps: two empty paragraphs and its own.
    // The next token of paragraph 5 gives 0. An index that goes back also gives 0, and `m_last`
    // never falls.
    const int steps = std::max(index - m_last, 0);
    m_last = std::max(index, m_last);
    return steps;
}

unsigned char DocxExporterBase::getStylings(const DocumentToken& token, bool withComments)
{
    const int own = token.getStylings();
    // The low four bits are taken over unchanged, so tokens and `DocxParagraph` must agree on
    // them. The emphasis bit 0x10 is translated instead: 0x13 becomes 0x03 plus `AI_EMPHASIS`.
    unsigned bits = static_cast<unsigned>(own) & 0x0F;
    if ((own & 0x10) != 0) {
        bits |= DocxParagraph::AI_EMPHASIS;
    }
    if (withComments && token.hasComment()) {
        const bool ai = token.getComment()->matchesExactType(PassageType::AI_COMMENT);
        bits |= ai ? DocxParagraph::AI_COMMENT_SHADING : DocxParagraph::COMMENT_SHADING;
    }
    return static_cast<unsigned char>(bits);
}

void DocxExporterBase::addTokenText(DocxBuilder& b, const DocumentToken& token, unsigned bits,
                                    bool& trimLeading)
{
    std::wstring content = token.getContent();
    // The caller keeps the flag across tokens. A token of blanks alone is emptied and leaves it
    // set, so trimming goes on in the next one: " " followed by "  Text" ends up as "Text".
    if (trimLeading) {
        std::size_t first = 0;
        while (first < content.size() && isLeadingBlank(content[first])) {
            ++first;
        }
        if (first < content.size()) {
            trimLeading = false;
        }
        content.erase(0, first);
    }
    b.addText(DocxBuilder::utf8(content), static_cast<unsigned char>(bits));
}

void DocxExporterBase::processTokenList(const std::list<DocumentToken>& tokens, bool withComments)
{
    if (tokens.empty()) {
        return;
    }
    const DocumentToken& first = tokens.front();
    // Starts out true for a text, so the paragraph the caller had already opened is also dropped
    // if it is still empty after the first token.
    bool removeEmpty = !(first.getDocument() && first.getDocument()->getDocType() == 2);
    // The first token continues the current paragraph.
    ParagraphSteps steps(first.getParagraph(ANY_PARAGRAPH));
    for (const DocumentToken& token : tokens) {
        const int opened = steps.opened(token);
        const bool memo = token.getDocument() && token.getDocument()->getDocType() == 2;
        // If the index jumps by three, a memo gets three paragraphs, two of them empty, but a text
        // gets just one.
        for (int i = 0; i < (memo ? opened : std::min(opened, 1)); ++i) {
            if (memo) {
                m_builder.newCommentParagraph();
                removeEmpty = false;
            } else {
                m_builder.newStandardParagraph();
                removeEmpty = true;
            }
        }
        if (token.isNewline()) {
            m_builder.newLine();
        }
        m_builder.addText(DocxBuilder::utf8(token.getContent()), getStylings(token, withComments));
        // `isParaEmpty` may return no value; the paragraph is then kept.
        if (removeEmpty && m_builder.isParaEmpty().value_or(false)) {
            m_builder.removeLastParagraph();
        }
    }
}

Range DocxExporterBase::shownRangeOf(const std::list<DocumentToken>& tokens)
{
    if (tokens.empty()) {
        return Range::NULL_RANGE;
    }
    // Relies on the tokens being in document order. Tokens covering 10 to 14 and 16 to 20 give
    // start 10 and length 10, the gap between them included.
    const int start = tokens.front().getStart();
    return Range(start, tokens.back().getEnd() - start);
}

DocumentTokenizer& DocxExporterBase::getTokenizer(const std::shared_ptr<Document>& doc)
{
    // References into a `std::map` survive later insertions, so a returned tokenizer stays usable
    // while others are added. The key holds a shared pointer and keeps the document alive as long
    // as the exporter. Warnings are asked for once, when the tokenizer is made.
    auto found = m_tokenizers.find(doc);
    if (found == m_tokenizers.end()) {
        found = m_tokenizers.emplace(doc, DocumentTokenizer(doc, TIMESTAMP_FORMATTED, true)).first;
        noteWarnings(found->second);
    }
    return found->second;
}

std::list<DocumentToken> DocxExporterBase::buildPassageTokens(const std::shared_ptr<Passage>& p)
{
    if (!p || !p->getDocument()) {
        return {};
    }
    return getTokenizer(p->getDocument()).getTokens(p);
}

std::list<std::list<DocumentToken>>
DocxExporterBase::buildRangeTokenList(const std::list<std::shared_ptr<DocRange>>& passages)
{
    std::list<std::list<DocumentToken>> lists;
    for (const std::shared_ptr<DocRange>& passage : passages) {
        // A quit of the program ends a long export here too, before a paragraph is written.
        LongWork::checkStop();
        // A passage without a document adds an empty list, so list and passage positions still
        // correspond.
        lists.push_back(buildPassageTokens(passage));
    }
    return lists;
}

void DocxExporterBase::noteWarnings(const DocumentTokenizer& tokenizer)
{
    if (tokenizer.withWarnings()) {
        setWithWarnings();
    }
}

void DocxExporterBase::exportComment(DocxBuilder& b, const std::shared_ptr<Memo>& memo,
                                     bool withComments)
{
    if (!memo) {
        return;
    }
    // A fresh tokenizer: the memo is read as it stands now, not as a cached one saw it.
    DocumentTokenizer tokenizer(memo, TIMESTAMP_FORMATTED, true);
    noteWarnings(tokenizer);
    const bool impuls = isAIImpuls(memo);
    // Starting at -1 makes a token in paragraph 0 open a paragraph of its own, whereas
    // `processTokenList` continues the one already there.
    ParagraphSteps steps;
    for (const DocumentToken& token : tokenizer.getAllTokens()) {
        for (int opened = steps.opened(token); opened > 0; --opened) {
            if (impuls) {
                b.newAIImpulseParagraph();
            } else {
                b.newCommentParagraph();
            }
        }
        if (token.isNewline()) {
            b.newLine();
        }
        b.addText(DocxBuilder::utf8(token.getContent()), getStylings(token, withComments));
    }
    // Returns at once for a memo that is no AI impulse; the source line of such a memo comes from
    // `exportMemoSourceMeta`.
    exportAIImpulsSourceMeta(b, memo, false, SOURCE_AND_LABEL, Range::NULL_RANGE);
}

void DocxExporterBase::exportComment(const std::shared_ptr<Memo>& memo, bool withComments)
{
    exportComment(m_builder, memo, withComments);
}

bool DocxExporterBase::exportAIImpulsSourceMeta(DocxBuilder& b, const std::shared_ptr<Memo>& memo,
                                                bool indented, AIImpulsMetaParts parts,
                                                const Range& range)
{
    if (!isAIImpuls(memo)) {
        return false;
    }
    const std::string label = parts != SOURCE_ONLY ? buildAIImpulsMetaLabel(memo) : std::string();
    const std::string metaStyle = indented ? "q7AIImpulseMetaIndented" : "q7AIImpulseMeta";
    std::string sourceStyle = metaStyle;
    std::string sourceChar = "q7AIImpulseMetaChar";
    // Without a label line below it, the source line leaves the impulse's shaded box and takes the
    // unshaded source style; with one, both lines share the shaded style.
    if (label.empty()) {
        sourceStyle = indented ? "q7AIImpulseSourceMetaIndented" : "q7AIImpulseSourceMeta";
        sourceChar = "q7AIImpulseSourceMetaChar";
    }
    bool written = false;
    if (parts != LABEL_ONLY) {
        const std::wstring reference = memo->getReferenceString(rangeOrWhole(memo, range));
        if (!reference.empty()) {
            // Set before the new paragraph is opened, so it ties the impulse's last paragraph to
            // the source line and no page break falls between them.
            b.addParagraphProperty("<w:keepNext/>");
            if (label.empty()) {
                tightenGapToMemoArea(b);
            }
            b.newStyleParagraph(sourceStyle);
            b.addTextWithCharStyle(DocxBuilder::utf8(reference), sourceChar);
            written = true;
        }
    }
    if (!label.empty()) {
        // Goes to the source line if one was just written, otherwise to the paragraph before it.
        b.addParagraphProperty("<w:keepNext/>");
        b.newStyleParagraph(metaStyle);
        b.addTextWithCharStyle(label, "q7AIImpulseMetaChar");
        written = true;
    }
    return written;
}

bool DocxExporterBase::exportAIImpulsSourceMeta(const std::shared_ptr<Memo>& memo, bool indented,
                                                AIImpulsMetaParts parts, const Range& range)
{
    return exportAIImpulsSourceMeta(m_builder, memo, indented, parts, range);
}

bool DocxExporterBase::exportMemoSourceMeta(DocxBuilder& b, const std::shared_ptr<Memo>& memo,
                                            bool indented, const Range& range)
{
    if (!memo || isAIImpuls(memo)) {
        return false;
    }
    const std::wstring reference = memo->getReferenceString(rangeOrWhole(memo, range));
    // Leaves before the builder is touched, so a memo without a reference keeps its normal
    // spacing.
    if (reference.empty()) {
        return false;
    }
    b.addParagraphProperty("<w:keepNext/>");
    tightenGapToMemoArea(b);
    b.newStyleParagraph(indented ? "q7MemoMetaIndented" : "q7MemoMeta");
    b.addTextWithCharStyle(DocxBuilder::utf8(reference), "q7MemoMetaChar");
    return true;
}

std::string DocxExporterBase::buildAIImpulsMetaLabel(const std::shared_ptr<Memo>& memo)
{
    if (!isAIImpuls(memo)) {
        return {};
    }
    // The set removes duplicates and sorts by bytes: "B", "A", "B" are joined as "A, B", and
    // capitals come before small letters.
    std::set<std::string> labels;
    for (const auto& range : PassageRegistry::getMetaInfoRanges(memo)) {
        const auto info =
            range ? std::dynamic_pointer_cast<AIMetaInfo>(range->getMetaInfo()) : nullptr;
        if (!info) {
            continue;
        }
        const std::string label = DocxBuilder::utf8(info->getSourceLabel());
        if (!label.empty()) {
            labels.insert(label);
        }
    }
    std::string joined;
    for (const std::string& label : labels) {
        joined += (joined.empty() ? "" : ", ") + label;
    }
    return joined;
}

bool DocxExporterBase::hasAIImpulsArea(const std::shared_ptr<Memo>& memo)
{
    if (!memo || !isA(*memo, DataItemType::AI_IMPULS)) {
        return false;
    }
    const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
    // These tests use the tag set, so subtypes of the three owner types count too, unlike the
    // exact test in `isAIImpulsSourceRange`.
    return owner && (isA(*owner, DataItemType::TEXT) || isA(*owner, DataItemType::GROUP) ||
                     isA(*owner, DataItemType::AI_COMMENT));
}

bool DocxExporterBase::isAIImpulsSourceRange(const std::shared_ptr<Memo>& memo,
                                             const std::shared_ptr<Document>& doc,
                                             const Range& range)
{
    if (!memo || !doc || !isAIImpuls(memo)) {
        return false;
    }
    const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
    if (!owner || !exactly(*owner, DataItemType::AI_COMMENT)) {
        return false;
    }
    const auto comment = std::dynamic_pointer_cast<Comment>(owner);
    // Start and length must both agree; a range that merely overlaps the comment does not count.
    return comment && comment->getDocument() == doc && comment->getRange() == range;
}

void DocxExporterBase::addCodeMemoBorder(DocxBuilder& b, const std::shared_ptr<Memo>& memo)
{
    const std::shared_ptr<Memoable> owner = memo ? memo->getOwner().lock() : nullptr;
    // The cast of a null owner gives null, so a null memo, an expired owner and an owner that is
    // no code all end here without a border.
    const auto code = std::dynamic_pointer_cast<Code>(owner);
    if (!code) {
        return;
    }
    // The thin sides have the colour of the memo shading and blend into it, leaving the left bar
    // as the visible line.
    const std::string thin = "w:val=\"single\" w:sz=\"1\" w:space=\"8\" w:color=\"FFFFCE\"/>";
    b.addParagraphProperty("<w:pBdr>\n        <w:top " + thin + "\n        <w:bottom " + thin +
                           "\n        <w:left w:val=\"single\" w:sz=\"36\" w:space=\"6\" "
                           "w:color=\"" +
                           colourHex(*code) + "\"/>\n        <w:right " + thin + "\n    </w:pBdr>");
}

void DocxExporterBase::tightenGapToMemoArea(DocxBuilder& b)
{
    b.addParagraphProperty("<w:spacing w:after=\"" + MEMO_AREA_GAP + "\"/>");
}

void DocxExporterBase::insertMemoDocumentSpace(DocxBuilder& b)
{
    // Takes the spacing off the paragraph above; the empty paragraph opened next then supplies the
    // whole gap through its exact line height.
    b.addParagraphProperty("<w:spacing w:after=\"0\"/>");
    b.newStandardParagraph();
    b.addParagraphProperty("<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"" + MEMO_AREA_GAP +
                           "\" w:lineRule=\"exact\"/>");
}

std::wstring DocxExporterBase::codeLabel(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return {};
    }
    if (exactly(*code, DataItemType::ALL_AI_MEMO_CODE)) {
        // This text may hold the AI marker, so labels are written through `addTextWithAIEmphasis`.
        return langWText("AI_IMPULSES_EMPHASIZED");
    }
    return code->getName();
}

void DocxExporterBase::exportCodeItem(DocxBuilder& b, const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    b.newStyleParagraph("q7Codesystem");
    b.addParagraphProperty("<w:pBdr>\n       <w:left w:val=\"single\" w:sz=\"36\" w:space=\"6\" "
                           "w:color=\"" +
                           colourHex(*code) + "\"/>\n     </w:pBdr>");
    addTextWithAIEmphasis(b, codeLabel(code));
    // Word joins neighbouring paragraphs with equal borders into one box; the tiny gap paragraph
    // keeps the items apart. It is the last paragraph afterwards, so following text has to open
    // its own.
    b.newStyleParagraph("q7CodesystemGap");
}

void DocxExporterBase::exportLabelItem(DocxBuilder& b, const std::string& text)
{
    b.newStyleParagraph("q7Label");
    b.addText(text);
    b.newStyleParagraph("q7CodesystemGap");
}

void DocxExporterBase::addTextWithAIEmphasis(DocxBuilder& b, const std::wstring& text)
{
    std::wstring rest = text;
    // Each turn cuts off at least one marker, so the loop ends. "My ", a marker and " note" become
    // three runs, the middle one in the AI style.
    while (!rest.empty()) {
        const std::size_t marker = rest.find(AI_MARKER);
        if (marker == std::wstring::npos) {
            b.addText(DocxBuilder::utf8(rest));
            return;
        }
        if (marker > 0) {
            b.addText(DocxBuilder::utf8(rest.substr(0, marker)));
        }
        b.addTextWithCharStyle("AI", "q7AIWordChar");
        rest.erase(0, marker + AI_MARKER.size());
    }
}

void DocxExporterBase::insertHeadingWithAIEmphasis(DocxBuilder& b, const std::wstring& text,
                                                   int level)
{
    // There are styles for heading levels 1 to 4, so 0 becomes 1, and 7 becomes 4.
    const int clamped = level <= 0 ? 1 : (level >= 4 ? 4 : level);
    b.newStyleParagraph("q7berschrift" + std::to_string(clamped));
    addTextWithAIEmphasis(b, text);
}

void DocxExporterBase::insertHeadingWithAIEmphasis(const std::wstring& text, int level)
{
    insertHeadingWithAIEmphasis(m_builder, text, level);
}

void DocxExporterBase::insertHybridInterpretationHint(DocxBuilder& b)
{
    const std::string line1 = langText("EXPORT_AI_DIALOG_METHOD_TEXT_LINE1");
    const std::string line2 = langText("EXPORT_AI_DIALOG_METHOD_TEXT_LINE2");
    if (line1.empty() && line2.empty()) {
        return;
    }
    b.newStandardParagraph();
    b.addParagraphProperty("<w:jc w:val=\"center\"/>");
    b.addTextWithCharStyle(line1, "q7AIWordChar");
    // The break is written just between two texts, so a single line is not followed or preceded by
    // an empty one.
    if (!line1.empty() && !line2.empty()) {
        b.newLine();
    }
    b.addTextWithCharStyle(line2, "q7AIWordChar");
}

void DocxExporterBase::exportDocumentReference(DocxBuilder& b, const std::string& text)
{
    if (text.empty()) {
        return;
    }
    // Both properties go to the paragraph above, which stays on one page with its reference and
    // moves closer to it.
    b.addParagraphProperty("<w:keepNext/>");
    tightenGapToMemoArea(b);
    b.newStyleParagraph("q7AIDocumentationReference");
    b.addText(text);
}
