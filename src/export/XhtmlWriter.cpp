/*
 * Renders a text with its codings, comments, memos and styled runs as one XHTML page, followed by
 * the list of codes. The constructor numbers the code colours, and both the style sheet and the
 * class names in the body build on these numbers. buildPositionTagMap turns passages into opening
 * and closing tags sorted by position; buildDocument walks them, writing the content between two
 * positions and the markup at each. Memos are documents too, so buildDocument calls itself,
 * through buildCommentDocuments, where a comment ends.
 */
#include "export/XhtmlWriter.h"

#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodeColour.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentOverlays.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfoRange.h"
#include "data/Paragraph.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/StyledPassage.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <cstdint>

namespace {

// This sign and the next stand in the content for something longer, which buildDocument fills in.
// Both are legal XML characters, so asXhtmlString lets an unreplaced one through.
constexpr wchar_t TIMESTAMP_SIGN = 62581;
constexpr wchar_t SPEAKER_SIGN = 62582;
constexpr wchar_t PARAGRAPH_SIGN = 0x2029;
// The number of underline levels. The style sheet needs a bul class for each level, once for the
// page and once for memos.
constexpr int SLOTS = 6;

// The shading of AI impulses and AI comments, as the editor shows them.
const CodeColour AI_SHORT_IMPULS_BG(203, 222, 243);
const CodeColour AI_COMMENT_BG(233, 241, 245);

// The tag set is a bit mask, so a passage can match more than one type and the order in which
// callers test the types matters.
bool hasTag(const Passage& passage, PassageType type)
{
    return (passage.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

// Settles the nesting of passages that cover the same range: the lower rank opens first and so
// encloses the higher. A comment lies around a coding, and a coding around a styled run. The first
// matching bit decides.
int kindRank(const Passage* passage)
{
    if (passage == nullptr) {
        return 99;
    }
    if (hasTag(*passage, PassageType::DOC_RANGE)) {
        return 0;
    }
    if (hasTag(*passage, PassageType::COMMENT)) {
        return 1;
    }
    if (hasTag(*passage, PassageType::CODING)) {
        return 2;
    }
    if (hasTag(*passage, PassageType::STYLED_PASSAGE)) {
        return 3;
    }
    if (hasTag(*passage, PassageType::META_INFO_RANGE)) {
        return 4;
    }
    return 5;
}

std::string asCssRgb(const CodeColour& colour)
{
    return "rgb(" + std::to_string(colour.red()) + ", " + std::to_string(colour.green()) + ", " +
           std::to_string(colour.blue()) + ")";
}

// One character outside these ranges makes an XML parser reject the whole page, so asXhtmlString
// filters with this test.
bool isXmlCharacter(std::uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// The memo refers to its owner weakly; the result is null for a missing memo and also for an owner
// that no longer exists.
std::shared_ptr<Memoable> ownerOf(const std::shared_ptr<Memo>& memo)
{
    return memo ? memo->getOwner().lock() : nullptr;
}

bool ownedByText(const std::shared_ptr<Memo>& memo)
{
    return std::dynamic_pointer_cast<Text>(ownerOf(memo)) != nullptr;
}

/// An entry of the open, suspended and reopen stacks: the underline slot (0 for comments and
/// styled runs) and the passage of a written span.
struct OpenSpan {
    // Also -1, for a coding that found all lines taken. freeSlot ignores both 0 and -1.
    int slot = 0;
    std::shared_ptr<Passage> passage;
};

// One rule of the style sheet. The pointers are borrowed: a string built at run time must live
// until writeRule has used it.
struct StyleRule {
    const char* selector;
    std::vector<const char*> declarations;
    bool emptyLineAfter;
    const char* commentBefore = nullptr;
};

// A rule without declarations still gives an empty block, as for .code-item.
std::string writeRule(const StyleRule& rule, const std::string& indent)
{
    std::string out;
    if (rule.commentBefore != nullptr) {
        out += indent + rule.commentBefore + "\n";
    }
    out += indent + rule.selector + " {\n";
    for (const char* declaration : rule.declarations) {
        out += indent + "   " + declaration + "\n";
    }
    out += indent + "}\n";
    if (rule.emptyLineAfter) {
        out += "\n";
    }
    return out;
}

}  // namespace

// The order in which passages open. An earlier start comes first, and at the same start the longer
// passage, so that it encloses the shorter: 10-30 comes before 10-20, and that before 12-15. Equal
// ranges are ordered by kind, and two codings by the coordinates of their codes. Null pointers go
// last.
bool PassageComparator::operator()(const std::shared_ptr<Passage>& a,
                                   const std::shared_ptr<Passage>& b) const
{
    if (!a || a == b) {
        return false;
    }
    if (!b) {
        return true;
    }
    if (a->getStart() != b->getStart()) {
        return a->getStart() < b->getStart();
    }
    if (a->getLength() != b->getLength()) {
        return a->getLength() > b->getLength();
    }
    const int rankA = kindRank(a.get());
    const int rankB = kindRank(b.get());
    if (rankA != rankB) {
        return rankA < rankB;
    }
    if (hasTag(*a, PassageType::CODING) && hasTag(*b, PassageType::CODING)) {
        const auto* codingA = dynamic_cast<const Coding*>(a.get());
        const auto* codingB = dynamic_cast<const Coding*>(b.get());
        if (codingA == nullptr || codingB == nullptr || !codingA->getCode() ||
            !codingB->getCode()) {
            return false;
        }
        const std::list<int> coordinateA = codingA->getCode()->getCoordinate();
        const std::list<int> coordinateB = codingB->getCode()->getCoordinate();
        // Compares number by number, so 1-2 comes before 1-10, and a code comes before its own
        // subcodes.
        return std::lexicographical_compare(coordinateA.begin(), coordinateA.end(),
                                            coordinateB.begin(), coordinateB.end());
    }
    return false;
}

XhtmlWriter::XhtmlWriter(std::shared_ptr<Project> project) : project(std::move(project))
{
    populateMaps();
}

void XhtmlWriter::populateMaps()
{
    if (!project) {
        return;
    }
    for (const std::shared_ptr<Code>& code : project->getCodes()) {
        const std::wstring colour = Converter::str2wstr(code->getColourString());
        // emplace leaves a known colour alone and returns its existing entry, so codes of one
        // colour share a number. Red, blue, red give 1, 2, 1. The size is read before the
        // insertion, which makes the first number 1.
        const auto entry =
            colorIndexes.emplace(colour, static_cast<int>(colorIndexes.size()) + 1).first;
        codeStyles[code] = CodeStyle(entry->second, code->getCoordinate());
    }
}

// A code that populateMaps has not seen, or a null one, gets a default style entered on the spot,
// so callers need no check of their own.
CodeStyle& XhtmlWriter::getCodeStyle(const std::shared_ptr<Code>& code)
{
    return codeStyles[code];
}

// The colour rules in the head come from the maps filled at construction, not from what the body
// turns out to use.
std::string XhtmlWriter::write(const std::shared_ptr<Text>& text)
{
    return buildHtmlIntro() + buildHtmlHead() + buildHtmlBody(text) + buildHtmlOuttro();
}

std::string XhtmlWriter::buildHtmlIntro()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";
}

std::string XhtmlWriter::buildHtmlHead() const
{
    return "<head>\n"
           "<title>" +
           getPrefAsXhtml("EXPORT_XHTML_PAGE_TITLE") +
           "</title>\n"
           "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n"
           "<meta name=\"description\" content=\"" +
           getPrefAsXhtml("EXPORT_XHTML_PAGE_DESCRIPTION") + "\"/>\n" + buildScriptPart() +
           buildStylePart() + "</head>\n";
}

// Without a text the page still has its buttons and the code list. Only the text's own memos are
// added here; those of comments are written by buildDocument at the place where the comment ends.
std::string XhtmlWriter::buildHtmlBody(const std::shared_ptr<Text>& text)
{
    // The ids are those the style sheet puts to the left and right. The class names select what
    // the script hides, and the display value is what it sets to show it again: inline for code
    // links within a line, block for memos. The text's own memos do not carry the memo class, so
    // the button leaves them visible.
    std::string out =
        "<body>\n<div class=\"no-print\" id=\"ToggleButtons\">\n" +
        buildToggleLink("tgl_code_refs", "encoded", "inline", "EXPORT_XHTML_SHOW_CODE_LINKS",
                        "EXPORT_XHTML_HIDE_CODE_LINKS") +
        buildToggleLink("tgl_memos", "memo", "block", "EXPORT_XHTML_SHOW_MEMOS",
                        "EXPORT_XHTML_HIDE_MEMOS") +
        "</div>\n";
    if (text) {
        out += buildDocument(text);
        for (const std::shared_ptr<Memo>& memo : text->getMemos(TypeFilter<Memo>())) {
            out += buildDocument(memo);
        }
    }
    out += buildCodeSystem();
    out += "</body>\n";
    return out;
}

std::string XhtmlWriter::buildHtmlOuttro()
{
    return "</html>\n";
}

// Paragraphs and styled runs are not taken from the registry, since buildPositionTagMap gets them
// from their own builders.
bool XhtmlWriter::isRenderableRegistryPassage(const Passage& passage)
{
    return hasTag(passage, PassageType::CODING) || hasTag(passage, PassageType::COMMENT);
}

bool XhtmlWriter::isParaEmpty(const std::shared_ptr<Paragraph>& paragraph)
{
    if (!paragraph || paragraph->getLength() <= 0) {
        return true;
    }
    // Two characters hold at least one besides the separator.
    if (paragraph->getLength() >= 2) {
        return false;
    }
    // One character: empty when it is the separator; the last paragraph has none, and its one
    // character is content.
    const std::shared_ptr<Document>& document = paragraph->getDocument();
    // The range check must come before the comparison, because it guards the index into the
    // content.
    return !document || paragraph->getStart() >= document->getContentLength() ||
           document->getContent()[static_cast<std::size_t>(paragraph->getStart())] ==
               PARAGRAPH_SIGN;
}

// Gives the tags due at each position, closings before openings: closings go to the front of a
// list and openings to the back. Passages arrive in opening order, so among those that end
// together the one opened last closes first. With A 0-10, B 4-10 and C 10-12, position 10 closes
// B, closes A and opens C.
XhtmlWriter::PositionTagMap
XhtmlWriter::buildPositionTagMap(const std::shared_ptr<Document>& document)
{
    PositionTagMap map;
    if (!document) {
        return map;
    }
    std::list<std::shared_ptr<Passage>> passages = PassageRegistry::getPassages(
        document,
        TypeFilter<Passage>([](const Passage& p) { return isRenderableRegistryPassage(p); }));
    for (std::shared_ptr<StyledPassage>& styled : StyledPassage::createStyledPassages(document)) {
        passages.push_back(std::move(styled));
    }
    // std::list::sort is stable.
    passages.sort(PassageComparator());
    std::list<std::shared_ptr<Passage>> order;
    const bool isText = std::dynamic_pointer_cast<Text>(document) != nullptr;
    for (std::shared_ptr<Paragraph>& paragraph : DocumentRegistry::buildParagraphList(document)) {
        // In a text an empty paragraph gets neither markup nor a number. In a memo it stays,
        // because buildParaIntro turns each paragraph after the first into a line break there.
        if (isText && isParaEmpty(paragraph)) {
            continue;
        }
        order.push_back(std::move(paragraph));
    }
    // Paragraphs come before the other passages, so at a shared position a paragraph opens first
    // and closes last and thus encloses the spans.
    order.splice(order.end(), passages);
    for (const std::shared_ptr<Passage>& passage : order) {
        LongWork::checkStop();
        const int start = passage->getStart();
        const int end = passage->getEnd();
        // A passage without length would have its closing tag ahead of its opening one in the same
        // list, and its span would stay open.
        if (start < end) {
            map[start].emplace_back(passage, true);
            map[end].emplace_front(passage, false);
        }
    }
    return map;
}

// Expects SLOTS + 1 entries, of which index 0 is unused. Taking the lowest free line keeps the
// underlines close to the text. With all lines taken the result is -1; the coding's class is then
// bul-1, for which the style sheet has no rule, so it shows no underline.
int XhtmlWriter::getFreeLine(const bool* slots)
{
    for (int slot = 1; slot <= SLOTS; ++slot) {
        if (!slots[slot]) {
            return slot;
        }
    }
    return -1;
}

// Looks from the back for the last coding that closes in this list, passing over openings and
// other kinds. This lets buildDocument write the links once for codings that end together.
bool XhtmlWriter::isLastCoding(const std::shared_ptr<Coding>& coding, const TagList& tags)
{
    for (auto tag = tags.rbegin(); tag != tags.rend(); ++tag) {
        if (!tag->second && tag->first && hasTag(*tag->first, PassageType::CODING)) {
            return tag->first == coding;
        }
    }
    return false;
}

// Passages may overlap and may run across paragraphs, while elements must nest. Spans are
// therefore closed early and opened again where needed, and three stacks keep track of them: open,
// suspended for the gap between paragraphs, and reopen for the moment in which a span further out
// is closed.
std::string XhtmlWriter::buildDocument(const std::shared_ptr<Document>& document)
{
    if (!document) {
        return {};
    }
    const PositionTagMap tags = buildPositionTagMap(document);
    const auto memo = std::dynamic_pointer_cast<Memo>(document);
    const auto text = std::dynamic_pointer_cast<Text>(document);
    const bool replace = !memo;
    // Texts and their own memos are blocks with p elements. A comment's memo is written inside a
    // paragraph of the surrounding document, where a further p or div is not allowed, so it is
    // made of spans and line breaks.
    const bool paragraphFlag = !memo || ownedByText(memo);
    const std::string paragraphEnd = paragraphFlag ? "</p>\n" : "";

    const std::string intro = buildDocumentIntro(document);
    std::string out = intro;
    // The underline lines in use. A coding keeps its line while its span is suspended, so it
    // continues at the same height in the next paragraph. The array is local, so a memo inside the
    // text starts with its own free lines.
    bool slots[SLOTS + 1] = {};
    // The spans written and not yet closed, outermost first.
    std::vector<OpenSpan> open;
    // Filled while open is emptied from its end, so the innermost span comes first, and taking
    // spans from the end again restores the nesting. The same holds for reopen.
    std::vector<OpenSpan> suspended;
    std::vector<OpenSpan> reopen;
    // Codings that have ended and whose links are not written yet. They can wait here over several
    // positions.
    std::vector<std::shared_ptr<Coding>> collected;
    // The comments closed at the current position whose memos are still to be written: all of
    // them, so that comments ending together each show their memos, in passage order (they
    // close in the reverse).
    std::vector<std::shared_ptr<Comment>> pendingComments;
    const auto writePendingComments = [&] {
        for (auto comment = pendingComments.rbegin(); comment != pendingComments.rend();
             ++comment) {
            out += buildCommentDocuments(*comment);
        }
        pendingComments.clear();
    };
    int paragraphCounter = 0;
    int written = 0;

    // Used for the first opening and for each reopening, so all parts of a divided span look
    // alike. Paragraphs do not get here; what is neither a coding nor a comment is taken to be a
    // styled run, which holds for the passages that buildPositionTagMap collects.
    const auto openingMarkup = [this](const OpenSpan& span) -> std::string {
        const Passage& passage = *span.passage;
        if (hasTag(passage, PassageType::CODING)) {
            const auto& code = static_cast<const Coding&>(passage).getCode();
            return "<span class=\"bul" + std::to_string(span.slot) + " " +
                   getCodeStyle(code).getBorderStyle() + "\">";
        }
        if (hasTag(passage, PassageType::COMMENT)) {
            return passage.getTagValue() == PassageType::AI_COMMENT
                       ? "<span class=\"memorized ai-comment\">"
                       : "<span class=\"memorized\">";
        }
        return buildStyleIntro(std::static_pointer_cast<StyledPassage>(span.passage));
    };
    const auto reopenAll = [&](std::vector<OpenSpan>& stack) {
        while (!stack.empty()) {
            out += openingMarkup(stack.back());
            open.push_back(std::move(stack.back()));
            stack.pop_back();
        }
    };
    const auto freeSlot = [&slots](int slot) {
        if (slot >= 1 && slot <= SLOTS) {
            slots[slot] = false;
        }
    };

    for (const auto& [position, list] : tags) {
        // A quit stops a long text's page here; the caller writes nothing then.
        LongWork::checkStop();
        if (text) {
            // The text's own page, not a memo's inside it.
            LongWork::showProgressAside(position, document->getContentLength());
        }
        // Where an empty paragraph was left out, the piece holds just its separator, which
        // asXhtmlString drops.
        if (written < position) {
            std::wstring piece = document->getSubcontent(written, position - written);
            if (replace) {
                // Right to left in one pass, so that every mark is resolved at its own place in
                // the document, whatever was written out before it in the same piece.
                const DocumentOverlays& overlays = DocumentOverlays::get();
                for (std::size_t i = piece.size(); i-- > 0;) {
                    const int at = written + static_cast<int>(i);
                    if (piece[i] == TIMESTAMP_SIGN && text) {
                        // Passed alone with its own position, since replaceTimestamps looks a sign
                        // up at the start of the piece plus the index within it.
                        std::wstring one(1, TIMESTAMP_SIGN);
                        replaceTimestamps(one, text, at);
                        piece.replace(i, 1, one);
                    } else if (piece[i] == SPEAKER_SIGN) {
                        if (auto name = overlays.getSpeakerName(document, at)) {
                            piece.replace(i, 1, *name + L": ");
                        }
                    }
                }
            }
            out += asXhtmlString(piece);
            written = position;
        }
        pendingComments.clear();
        for (const auto& entry : list) {
            // Named variables, not a structured binding: the lambda below captures the passage,
            // which clang before 16 refuses for a binding.
            const auto& passage = entry.first;
            const bool opening = entry.second;
            const bool isParagraph = hasTag(*passage, PassageType::DOC_RANGE);
            if (opening) {
                if (isParagraph) {
                    // Spans opened between paragraphs (over a left-out empty one) are closed
                    // first, so that no span encloses the paragraph's markup.
                    while (!open.empty()) {
                        out += "</span>";
                        suspended.push_back(std::move(open.back()));
                        open.pop_back();
                    }
                    // Counts the paragraphs written, so one that was left out does not use up a
                    // number.
                    out += buildParaIntro(document, ++paragraphCounter);
                    reopenAll(suspended);
                } else if (hasTag(*passage, PassageType::CODING)) {
                    const int slot = getFreeLine(slots);
                    if (slot > 0) {
                        slots[slot] = true;
                    }
                    OpenSpan span{slot, passage};
                    out += openingMarkup(span);
                    open.push_back(std::move(span));
                } else {
                    OpenSpan span{0, passage};
                    out += openingMarkup(span);
                    open.push_back(std::move(span));
                }
                continue;
            }
            if (isParagraph) {
                // The paragraph's closing tag follows those of the spans that end here, so their
                // comments are already collected. The memos must be written before the p element
                // ends.
                writePendingComments();
                while (!open.empty()) {
                    // The lines in slots stay taken, because these spans go on in the next
                    // paragraph.
                    suspended.push_back(std::move(open.back()));
                    open.pop_back();
                    out += "</span>";
                }
                out += paragraphEnd;
                continue;
            }
            const bool isOpen =
                std::any_of(open.begin(), open.end(),
                            [&passage](const OpenSpan& span) { return span.passage == passage; });
            if (!isOpen) {
                // Closed at a paragraph end and not opened again since.
                for (auto it = suspended.rbegin(); it != suspended.rend(); ++it) {
                    if (it->passage == passage) {
                        freeSlot(it->slot);
                        // erase needs a forward iterator; the base of the next reverse iterator
                        // points at the very element that it refers to.
                        suspended.erase(std::next(it).base());
                        break;
                    }
                }
            } else {
                // Closes the spans lying inside the one that ends and notes them for reopening.
                // With coding A 0-10 and coding B 5-15, position 10 closes B, closes A and opens B
                // again, so B consists of two spans with the same class and line.
                while (!open.empty()) {
                    OpenSpan top = std::move(open.back());
                    open.pop_back();
                    out += "</span>";
                    if (top.passage == passage) {
                        freeSlot(top.slot);
                        break;
                    }
                    reopen.push_back(std::move(top));
                }
            }
            bool lastCoding = false;
            if (hasTag(*passage, PassageType::CODING)) {
                const auto coding = std::static_pointer_cast<Coding>(passage);
                collected.push_back(coding);
                lastCoding = isLastCoding(coding, list);
            } else if (hasTag(*passage, PassageType::COMMENT)) {
                if (auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
                    pendingComments.push_back(std::move(comment));
                }
            }
            // Done before the links are written, so the links stand outside the codings that ended
            // but inside those that go on.
            reopenAll(reopen);
            // While spans are still suspended, the position lies between two paragraphs and the
            // links wait for a later coding's end.
            if (lastCoding && suspended.empty() && !collected.empty()) {
                // Codings that end together close in the reverse of their opening order; turning
                // them round lists the one opened first at the front.
                std::reverse(collected.begin(), collected.end());
                out += buildCodeLinks(collected);
                collected.clear();
            }
        }
        // For comments that end inside a paragraph. After a paragraph's end the list is already
        // empty, so no memo is written twice.
        writePendingComments();
    }
    // Written before the enclosing element is closed, so the label belongs to the memo and stands
    // below its content.
    if (memo) {
        out += buildAIImpulsSourceLabel(memo);
    }
    // An empty intro means that no element was opened, as for a memo without an owner; a closing
    // tag would then unbalance the page.
    if (!intro.empty()) {
        out += paragraphFlag ? "</div>" : "</span>";
    }
    return out;
}

std::string XhtmlWriter::buildDocumentIntro(const std::shared_ptr<Document>& document)
{
    if (const auto text = std::dynamic_pointer_cast<Text>(document)) {
        return buildTextIntro(text);
    }
    if (const auto memo = std::dynamic_pointer_cast<Memo>(document)) {
        return buildMemoIntro(memo);
    }
    return {};
}

std::string XhtmlWriter::buildTextIntro(const std::shared_ptr<Text>& text)
{
    return "<div id=\"Text\">\n<h2>" + asXhtmlString(text->getName()) + "</h2>\n";
}

// The choice made here must match paragraphFlag in buildDocument: the intro for a text's memo
// opens a div, the one for other memos a span, and the flag decides which of the two is closed.
std::string XhtmlWriter::buildMemoIntro(const std::shared_ptr<Memo>& memo)
{
    const std::shared_ptr<Memoable> owner = ownerOf(memo);
    if (!owner) {
        return {};
    }
    if (std::dynamic_pointer_cast<Text>(owner)) {
        return buildTextMemoIntro(memo);
    }
    return buildCommentMemoIntro(memo);
}

std::string XhtmlWriter::buildTextMemoIntro(const std::shared_ptr<Memo>&)
{
    return "<div id=\"Comment\">\n<h2>" + getPrefAsXhtml("TEXT_COMMENT") + "</h2>\n";
}

// A span, since it stands inside a paragraph; the style sheet displays the memo class as a block.
std::string XhtmlWriter::buildCommentMemoIntro(const std::shared_ptr<Memo>& memo)
{
    return memo && memo->matchesExactType(DataItemType::AI_IMPULS) ? "<span class=\"memo ai-memo\">"
                                                                   : "<span class=\"memo\">";
}

// Opens a p element exactly where buildDocument closes one, for a text and for a text's own memo;
// a change here needs the same change to paragraphEnd there. In other memos a line break separates
// the paragraphs, and the first has none before it.
std::string XhtmlWriter::buildParaIntro(const std::shared_ptr<Document>& document,
                                        int paragraphNumber)
{
    if (std::dynamic_pointer_cast<Text>(document)) {
        return "<div class=\"para-item\"><p>" + std::to_string(paragraphNumber) + "</p></div>\n<p>";
    }
    const auto memo = std::dynamic_pointer_cast<Memo>(document);
    if (!memo) {
        return {};
    }
    const std::shared_ptr<Memoable> owner = ownerOf(memo);
    if (!owner) {
        return {};
    }
    if (std::dynamic_pointer_cast<Text>(owner)) {
        return "<p>";
    }
    return paragraphNumber > 1 ? "<br/>" : "";
}

// Styles are bits that can be combined: bold and italic give the class "bold italic". Without any
// known bit the span is written all the same, because buildDocument writes a closing tag for each
// span it opened.
std::string XhtmlWriter::buildStyleIntro(const std::shared_ptr<StyledPassage>& styled)
{
    static const std::pair<Style, const char*> names[] = {{Style::BOLD, "bold"},
                                                          {Style::ITALIC, "italic"},
                                                          {Style::UNDERLINE, "underline"},
                                                          {Style::STRIKETHROUGH, "strikethrough"},
                                                          {Style::EMPHASIS, "emphase"}};
    std::string classes;
    const int bits = styled ? static_cast<int>(styled->getStyle()) : 0;
    for (const auto& [style, name] : names) {
        if ((bits & static_cast<int>(style)) != 0) {
            if (!classes.empty()) {
                classes += ' ';
            }
            classes += name;
        }
    }
    return "<span class=\"" + classes + "\">";
}

std::string XhtmlWriter::buildCodeLinks(const std::vector<std::shared_ptr<Coding>>& codings)
{
    std::string links;
    for (const std::shared_ptr<Coding>& coding : codings) {
        if (!coding || !coding->getCode()) {
            continue;
        }
        // Depends on the links written so far and not on the loop position, so a skipped coding
        // leaves no stray comma.
        if (!links.empty()) {
            links += ", ";
        }
        links += buildSingleCodeLink(coding);
    }
    return links.empty() ? std::string() : "<span class=\"encoded\">" + links + "</span>";
}

// Needs a coding that is not null. The link's target is the id that buildCodeEntry writes for the
// same code, so both must take it from getCodeId.
std::string XhtmlWriter::buildSingleCodeLink(const std::shared_ptr<Coding>& coding)
{
    const std::shared_ptr<Code>& code = coding->getCode();
    const CodeStyle& style = getCodeStyle(code);
    return "<span class=\"" + style.getTextStyle() + "\"><a href=\"#" + style.getCodeId() +
           "\" title=\"" + (code ? asXhtmlString(code->getName()) : std::string()) + "\">" +
           style.getCoordinate() + "</a></span>";
}

// Each memo goes through buildDocument with fresh stacks and lines, so codings and comments inside
// the memo do not mix with those around it.
std::string XhtmlWriter::buildCommentDocuments(const std::shared_ptr<Comment>& comment)
{
    std::string out;
    if (!comment) {
        return out;
    }
    for (const std::shared_ptr<Memo>& memo : comment->getMemos(TypeFilter<Memo>())) {
        out += buildDocument(memo);
    }
    return out;
}

// Applies only to an AI impulse whose owner is an AI comment. The first range with a usable label
// wins: a name and a model give "name (model)", and if one of them is missing the other stands
// alone.
std::string XhtmlWriter::buildAIImpulsSourceLabel(const std::shared_ptr<Memo>& memo)
{
    if (!memo || !memo->matchesExactType(DataItemType::AI_IMPULS)) {
        return {};
    }
    const std::shared_ptr<Memoable> owner = ownerOf(memo);
    if (!owner || !owner->matchesExactType(DataItemType::AI_COMMENT)) {
        return {};
    }
    std::wstring label;
    for (const std::shared_ptr<MetaInfoRange>& range : PassageRegistry::getMetaInfoRanges(memo)) {
        const auto info = std::dynamic_pointer_cast<AIMetaInfo>(range->getMetaInfo());
        if (!info) {
            continue;
        }
        label = Converter::str2wstr(info->getName());
        const std::wstring model = Converter::str2wstr(info->getModel());
        if (!model.empty()) {
            label = label.empty() ? model : label + L" (" + model + L")";
        }
        if (!label.empty()) {
            break;
        }
    }
    if (label.empty()) {
        return {};
    }
    return "<span class=\"memo-source\">" + asXhtmlString(label) + "</span>";
}

// Looks up every sign before changing the piece, since the positions in the document follow from
// the original indexes. For a piece starting at 100 with signs at 0 and 5, the lookups are at 100
// and 105.
void XhtmlWriter::replaceTimestamps(std::wstring& piece, const std::shared_ptr<Text>& text,
                                    int pieceStart)
{
    std::map<std::size_t, Timestamp> found;
    for (std::size_t i = piece.find(TIMESTAMP_SIGN); i != std::wstring::npos;
         i = piece.find(TIMESTAMP_SIGN, i + 1)) {
        found.emplace(
            i, text->toDisplayTimestamp(text->getTimeStampOn(pieceStart + static_cast<int>(i))));
    }
    // From the back, because a replacement can change the length and would shift the indexes of
    // the signs after it.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        piece.replace(it->first, 1, it->second.getQ7String());
    }
}

// The result fits element content and attributes in double quotes; the apostrophe is not escaped.
// Apply it exactly once to a string: a second pass would turn &lt; into &amp;lt; and show the
// entity itself.
std::string XhtmlWriter::asXhtmlString(const std::wstring& text)
{
    std::wstring kept;
    kept.reserve(text.size());
    for (const wchar_t c : text) {
        if (c != PARAGRAPH_SIGN && isXmlCharacter(static_cast<std::uint32_t>(c))) {
            kept += c;
        }
    }
    const std::string utf8 = Converter::wstr2str(kept);
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    // Going byte by byte is possible in UTF-8, because the bytes of a multi-byte character are all
    // 0x80 or higher and cannot be mistaken for one of the four special characters.
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Without loaded language preferences the key itself serves as the text.
std::string XhtmlWriter::getPrefAsXhtml(const std::string& key)
{
    const wxString value = languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
    return asXhtmlString(value.ToStdWstring());
}

// id, clazz and style go into the markup and the script unescaped, so they must be plain
// identifiers. The button starts with the "hide" text, because everything is visible when the page
// loads.
std::string XhtmlWriter::buildToggleLink(const std::string& id, const std::string& clazz,
                                         const std::string& style, const std::string& showKey,
                                         const std::string& hideKey)
{
    // The texts stand in a script string between single quotes inside an attribute: escaped for
    // the script first, then for the markup.
    const auto scriptArgument = [](const std::string& key) {
        const wxString text =
            languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
        std::wstring escaped;
        // A quote would end the script string early, and a backslash would change the character
        // after it: Don't becomes Don\'t.
        for (const wchar_t c : text.ToStdWstring()) {
            if (c == L'\\' || c == L'\'') {
                escaped += L'\\';
            }
            escaped += c;
        }
        return "'" + asXhtmlString(escaped) + "'";
    };
    return "<a id=\"" + id + "\" href=\"#\" onclick=\"toggle_class_visibility('" + clazz + "', '" +
           style + "', '" + id + "', " + scriptArgument(showKey) + ", " + scriptArgument(hideKey) +
           ");\">" + getPrefAsXhtml(hideKey) + "</a>\n";
}

std::string XhtmlWriter::buildScriptPart()
{
    // Hides all elements of the class if at least one is visible, and otherwise shows them all. An
    // element that the script has not touched yet has an empty display value in its style
    // attribute and so counts as visible.
    return "<script type=\"text/javascript\">\n"
           "<!--\n"
           "function toggle_class_visibility(clazz, style, buttonId, showText, hideText) {\n"
           "var nodes = document.getElementsByClassName(clazz);\n"
           "var visible = false;\n"
           "for (var i = 0; i < nodes.length; i++) {\n"
           "if(nodes[i].style.display != 'none') { visible = true; break; }\n"
           "}\n"
           "for (var i = 0; i < nodes.length; i++) {\n"
           "var mynode = nodes[i];\n"
           "if(visible)\n"
           "mynode.style.display = 'none';\n"
           "else\n"
           "mynode.style.display = style;\n"
           "}\n"
           "var button = document.getElementById(buttonId);\n"
           "if(button) { button.innerHTML = visible ? showText : hideText; }\n"
           "}\n"
           "-->\n"
           "</script>\n";
}

std::string XhtmlWriter::buildStylePart() const
{
    const bool mono = mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_TEXT_AS_MONO);
    // Named strings and not temporaries, because the table below keeps only their c_str pointers
    // until writeRule reads them.
    const std::string aiImpuls = "background-color: " + asCssRgb(AI_SHORT_IMPULS_BG) + ";";
    const std::string aiComment = "background-color: " + asCssRgb(AI_COMMENT_BG) + ";";
    // These rules come before the general ones, and at equal specificity the later rule wins.
    // Hence the !important on the top margin of #Text, which is set to 60px further down.
    const StyleRule print[] = {
        {"body", {"color-adjust: exact;", "-webkit-print-color-adjust: exact;"}, true},
        {".no-print, .no-print *", {"display: none !important;"}, false},
        {"#Text", {"margin-top: 0px !important;"}, false},
    };
    const char* bul = "border-bottom-style: solid;";
    // The padding of the bul classes grows from level to level by the width of a line, 3px on the
    // page and 2px in memos, so the underlines of overlapping codings lie below one another: level
    // 1 has 0px, level 3 has 6px and level 6 has 15px. A further level needs an entry in both
    // groups and a higher SLOTS.
    const StyleRule rules[] = {
        {"body",
         {mono ? "font-family: \"Courier New\", DejaVu Sans Mono;"
               : "font-family: \"Helvetica\", \"Arial\", sans-serif;",
          "min-width: 700px;", "width: 700px;", "margin: auto;", "overflow-y: auto;"},
         true},
        {"#ToggleButtons", {"position:fixed;", "top:10px;", "width:700px;", "color:white;"}, false},
        {"#ToggleButtons a",
         {"background-color:#5E5E5E;", "box-sizing:border-box;", "padding:12px 3px;",
          "font-size:16px;", "width:335px;", "text-align:center;"},
         false},
        {"#ToggleButtons a:hover", {"background-color:#2F3235;"}, false},
        {"#ToggleButtons a#tgl_code_refs", {"float:left;"}, false},
        {"#ToggleButtons a#tgl_memos", {"float:right;"}, true},
        {"#Text", {"background-color: #FFFFFF;", "margin-top: 60px;"}, true},
        {"#Text p",
         {"line-height: 235%;", "padding-bottom: 0.5em;", "margin: 0;", "font-size: 16px;"},
         true},
        {"#Text > p", {"padding-left: 4em;", "white-space: pre-wrap;"}, true},
        {".memo",
         {"font-size: 14px;", "line-height: 235%;", "padding: 0em 0.5em;", "padding-bottom: 0.5em;",
          "margin: 0;", "background-color: rgb(255, 252, 206);", "margin-top: 1em;",
          "margin-right: 1em;", "margin-left: 9%;", "display: block;", "white-space: pre-wrap;"},
         true},
        {".memo.ai-memo", {aiImpuls.c_str()}, true},
        {".memo-source",
         {"display: block;", "color: #777777;", "font-size: 13px;", "line-height: 160%;",
          "text-align: right;", "margin-left: 9%;", "margin-right: 1em;"},
         true},
        {"#Comment",
         {"display: block;", "max-width: 800px;", "min-height: 100px;",
          "background-color: rgb(255, 252, 206);", "margin-bottom: 1em;"},
         true},
        {"#Comment p", {"line-height: 235%;", "padding: 0.5em 1em 0;", "margin: 0;"}, true},
        {"#Codesystem", {"background-color: #DEE7EE;", "margin-bottom: 1em;"}, true},
        {"#Codesystem p", {"line-height: 150%;", "padding: 0.5em;", "margin: 0;"}, true},
        {".code-item", {}, true},
        {".code-item > p", {}, true},
        {".code-id", {"float: left;", "text-align: right;"}, false},
        {".code-name", {}, true},
        {".color-box",
         {"vertical-align: top;", "float: left;", "width: 1em;", "height: 1em;",
          "margin: 2px 0.5em 0 0.3em;", "border-width: 2px;", "border-style: solid;",
          "border-color: #FFFFFF;"},
         true},
        {"h2",
         {"padding: 0.5em;", "padding-bottom: 0;", "margin-top: 0.2em;", "margin-bottom: 0;"},
         true},
        {".para-item",
         {"font-family: \"Source Code Pro\", \"Courier New\", Courier, monospace;", "float: left;",
          "width: 3em;"},
         true},
        {".para-item > p", {"float: right;"}, true},
        {".indent-level0 .code-id", {"min-width: 8em;"}, true},
        {".indent-level1 .code-id", {"min-width: 10em;"}, true},
        {".indent-level2 .code-id", {"min-width: 12em;"}, true},
        {".indent-level3 .code-id", {"min-width: 14em;"}, true},
        {".indent-level4 .code-id", {"min-width: 16em;"}, true},
        {".indent-level5 .code-id", {"min-width: 18em;"}, false},
        {".indent-level6 .code-id", {"min-width: 20em;"}, false},
        {".indent-level7 .code-id", {"min-width: 22em;"}, true},
        {".encoded", {"vertical-align: super;", "font-size: smaller;"}, true},
        {".memorized", {"background-color: #EEEEEE;"}, true},
        {".memorized.ai-comment", {aiComment.c_str()}, true},
        {".bul1, .bul2, .bul3, .bul4, .bul5, .bul6",
         {bul, "border-bottom-width: 3px;"},
         true,
         "/* style definitions for border underlines */"},
        {".bul1", {"padding-bottom: 0px;"}, true},
        {".bul2", {"padding-bottom: 3px;"}, true},
        {".bul3", {"padding-bottom: 6px;"}, true},
        {".bul4", {"padding-bottom: 9px;"}, true},
        {".bul5", {"padding-bottom: 12px;"}, true},
        {".bul6", {"padding-bottom: 15px;"}, true},
        {".memo .bul1, .memo .bul2, .memo .bul3, .memo .bul4, .memo .bul5, .memo .bul6",
         {bul, "border-bottom-width: 2px;"},
         true,
         "/* style definitions for border underlines in memos */"},
        {".memo .bul1", {"padding-bottom: 0px;"}, true},
        {".memo .bul2", {"padding-bottom: 2px;"}, true},
        {".memo .bul3", {"padding-bottom: 4px;"}, true},
        {".memo .bul4", {"padding-bottom: 6px;"}, true},
        {".memo .bul5", {"padding-bottom: 8px;"}, true},
        {".memo .bul6", {"padding-bottom: 10px;"}, true},
        {":link, :visited", {"color: inherit;", "text-decoration: none;"}, true},
    };
    // The toggle buttons stay fixed at the top of the window. The 60px block before a link's
    // target, cancelled by an equal negative margin, makes the browser stop above the target, so
    // the buttons do not cover it.
    std::string out = "<style type=\"text/css\">\n"
                      ":target:before { content: \"\"; display:block; height: 60px; margin: "
                      "-60px 0 0; }\n\n"
                      "@media print {\n";
    for (const StyleRule& rule : print) {
        // Inside the print block declarations stand six blanks deep.
        out += writeRule(rule, "   ");
    }
    out += "}\n\n";
    for (const StyleRule& rule : rules) {
        out += writeRule(rule, "");
    }
    out += buildColorStyles();
    out += buildStyleStyles();
    out += "</style>\n";
    return out;
}

// Writes three classes for each colour number, for borders, text and backgrounds. The prefixes and
// numbers must match the class names that CodeStyle returns. The colour strings go in as they are,
// so they have to be valid CSS colours.
std::string XhtmlWriter::buildColorStyles() const
{
    std::string borders = "/* color definitions for border colors*/\n";
    std::string texts = "/* color definitions for text colors*/\n";
    std::string backgrounds = "/* color definitions for background colors*/\n";
    for (const auto& [colourText, number] : colorIndexes) {
        const std::string colour = Converter::wstr2str(colourText);
        const std::string n = std::to_string(number);
        borders += ".bc" + n + " {\n   border-color: " + colour + ";\n}\n\n";
        texts += ".tc" + n + " {\n   color: " + colour + ";\n}\n\n";
        backgrounds += ".bgc" + n + " {\n   background-color: " + colour + ";\n}\n\n";
    }
    return borders + texts + backgrounds;
}

// The underline is a background image and leaves the bottom border to the codings. The memo rule
// resets weight and slant, because a comment's memo can stand inside a bold or italic span of the
// text and would inherit them.
std::string XhtmlWriter::buildStyleStyles()
{
    return "span.bold {\n   font-weight: bold;}\n\n"
           "span.italic {\n   font-style: italic;}\n\n"
           "span.underline {\n"
           "   background-image: linear-gradient(#fff 50%, #000 50%);\n"
           "   background-repeat: repeat-x;\n"
           "   background-size: 1px 2px;\n"
           "   background-position: left bottom\n"
           "}\n"
           "span.strikethrough {\n   text-decoration: line-through;\n}\n\n"
           ".memo{\n   font-weight: normal; font-style: normal;}\n\n";
}

// Lists the codes in the project's order, whether the text uses them or not; they are the targets
// of the code links. Without a project only the heading remains.
std::string XhtmlWriter::buildCodeSystem()
{
    std::string out = "<div id=\"Codesystem\">\n<h2>" + getPrefAsXhtml("CODESYSTEM") + "</h2>\n";
    if (project) {
        for (const std::shared_ptr<Code>& code : project->getCodes()) {
            out += buildCodeEntry(code);
        }
    }
    out += "</div>\n";
    return out;
}

std::string XhtmlWriter::buildCodeEntry(const std::shared_ptr<Code>& code)
{
    const CodeStyle& style = getCodeStyle(code);
    std::string number = style.getCoordinate();
    // The list shows dots where the code links in the text show dashes: 2-1 appears here as 2.1.
    // Only this copy changes, so the id that the links point to is not affected.
    std::replace(number.begin(), number.end(), '-', '.');
    return "<div id=\"" + style.getCodeId() + "\" class=\"code-item " + style.getIndentStyle() +
           "\"><p>\n<span class=\"code-id\">" + number + "</span>\n<span class=\"color-box " +
           style.getBackgroundStyle() + "\"></span>\n<span class=\"code-name\">" +
           (code ? asXhtmlString(code->getName()) : std::string()) + "</span>\n</p>\n</div>\n";
}
