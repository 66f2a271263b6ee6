/*
 * Writes a code tree as a Word document: first an indented outline with colour bars, then a
 * section for each code with its memos and coded passages. The passages are gathered from the
 * project's texts and from the memos of its codes and groups, leaving out those in AI-made memos.
 * While a passage is written, its tokens are cut where comments end, and the memos of those
 * comments are placed into the gaps. This needs the comment positions in ascending order, since
 * the tokens are used up in a single pass from front to back.
 */
#include "export/DocxCodesystemExporter.h"

#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

#include <algorithm>

namespace {

/// A coding in an AI impulse, or in a memo of the code of all AI impulses or of an AI comment.
bool inAIMadeMemo(const Coding& coding)
{
    const auto memo = std::dynamic_pointer_cast<Memo>(coding.getDocument());
    if (!memo) {
        return false;
    }
    if (memo->getTagValue() == DataItemType::AI_IMPULS) {
        return true;
    }
    // The owner is held weakly. If it is gone, the memo counts as an ordinary one and its coding
    // is kept.
    const std::shared_ptr<Memoable> owner = memo->getOwner().lock();
    return owner && (owner->getTagValue() == DataItemType::ALL_AI_MEMO_CODE ||
                     owner->getTagValue() == DataItemType::AI_COMMENT);
}

}  // namespace

DocxCodesystemExporter::DocxCodesystemExporter(std::shared_ptr<Code> root) : m_root(std::move(root))
{
}

// Takes the token's stylings and clears the AI comment shading bit, leaving the other bits as they
// are. Passages and inline memos both go through here.
unsigned char DocxCodesystemExporter::stylingsForExport(const DocumentToken& token)
{
    return static_cast<unsigned char>(getStylings(token, true) &
                                      ~DocxParagraph::AI_COMMENT_SHADING);
}

void DocxCodesystemExporter::doExport(const boost::filesystem::path& file)
{
    resetBuilder();
    exportCodesystem();
    exportCodes();
    m_builder.writeDocx(file);
}

void DocxCodesystemExporter::exportCodesystem()
{
    m_builder.insertHeading(langText("CODESYSTEM"), 1);
    if (!m_root) {
        return;
    }
    // The root itself is not listed; its children form the outermost level with no indent.
    for (const std::shared_ptr<Code>& child : m_root->getChildren()) {
        exportSubcodeTree(child, 0);
    }
}

// Writes a code before its children, so the outline reads from top to bottom. A null code ends its
// branch.
void DocxCodesystemExporter::exportSubcodeTree(const std::shared_ptr<Code>& code, int depth)
{
    if (!code) {
        return;
    }
    const std::string html = code->getColour().getAsHtml();
    // A colour of the form "#RRGGBB" has 7 characters and loses its "#", as the border attribute
    // expects bare digits. Any other form is shown as black.
    const std::string hex = html.size() == 7 ? html.substr(1) : std::string("000000");
    m_builder.newStyleParagraph("q7Codesystem");
    // The indent is given in twentieths of a point, so each level adds 20 points; depth 2 gives
    // 800. The properties go to the last paragraph, so they must follow its creation and come
    // before the gap paragraph.
    m_builder.addParagraphProperty("<w:ind w:left=\"" + std::to_string(depth * 400) + "\" />");
    m_builder.addParagraphProperty(
        "<w:pBdr>\n      <w:left   w:val=\"single\" w:sz=\"36\" w:space=\"6\" w:color=\"" + hex +
        "\"/>\n    </w:pBdr>");
    m_builder.addText(DocxBuilder::utf8(code->getName()));
    // The separate gap paragraph keeps the colour bars of neighbouring codes apart.
    m_builder.newStyleParagraph("q7CodesystemGap");
    for (const std::shared_ptr<Code>& child : code->getChildren()) {
        exportSubcodeTree(child, depth + 1);
    }
}

void DocxCodesystemExporter::exportCodes()
{
    m_builder.insertHeading(langText("CODES"), 1);
    if (!m_root) {
        return;
    }
    for (const std::shared_ptr<Code>& code : m_root->getChildren()) {
        if (!code) {
            continue;
        }
        const std::string name = DocxBuilder::utf8(code->getName());
        m_builder.insertHeading(name, 2);
        exportData(code);
        // The path starts with the top-level name, so the sections of its subcodes can show where
        // they belong.
        exportSubcodes(code, {name});
    }
}

// Writes each subcode under the names of its ancestors. For C below B below A the headings are "A
// —", "B —" and "C", all on level 3.
void DocxCodesystemExporter::exportSubcodes(const std::shared_ptr<Code>& code,
                                            const std::list<std::string>& path)
{
    for (const std::shared_ptr<Code>& child : code->getChildren()) {
        if (!child) {
            continue;
        }
        for (const std::string& ancestor : path) {
            m_builder.insertHeading(ancestor + " \xE2\x80\x94", 3);
        }
        const std::string name = DocxBuilder::utf8(child->getName());
        m_builder.insertHeading(name, 3);
        exportData(child);
        // Extends a copy, so the name of one child does not turn up in the path of its siblings.
        std::list<std::string> deeper = path;
        deeper.push_back(name);
        exportSubcodes(child, deeper);
    }
}

void DocxCodesystemExporter::exportData(const std::shared_ptr<Code>& code)
{
    const std::list<std::shared_ptr<Memo>> memos = plainMemosOf(*code);
    std::size_t index = 0;
    for (const std::shared_ptr<Memo>& memo : memos) {
        exportComment(memo, false);
        // The rule stands only between memos: two memos give one, a single memo none. It is added
        // to the paragraph that is current after the memo.
        if (++index < memos.size()) {
            m_builder.addText(MEMO_SEPARATOR, DocxParagraph::BOLD);
        }
    }
    exportCodings(code);
}

// Gathers the codings in a fixed order: texts first, then the memos of codes, then those of
// groups. They are not sorted afterwards. A code without a project has no passages to show.
void DocxCodesystemExporter::exportCodings(const std::shared_ptr<Code>& code)
{
    const std::shared_ptr<Project> project = code->getProject();
    if (!project) {
        return;
    }
    std::list<std::shared_ptr<Coding>> codings;
    for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(project)) {
        codings.splice(codings.end(), PassageRegistry::getAllConnectedCodings(text, code));
    }
    const auto memoCodings = [&](const Memoable& owner) {
        for (const std::shared_ptr<Memo>& memo : owner.getMemos(TypeFilter<Memo>())) {
            if (memo) {
                codings.splice(codings.end(), PassageRegistry::getCodings(memo, code));
            }
        }
    };
    for (const std::shared_ptr<Code>& other : project->getCodes()) {
        if (other) {
            memoCodings(*other);
        }
    }
    for (const std::shared_ptr<Group>& group : GroupRegistry::getAllGroups(project)) {
        if (group) {
            memoCodings(*group);
        }
    }
    // The null test must come first, because inAIMadeMemo dereferences the coding.
    codings.remove_if(
        [](const std::shared_ptr<Coding>& coding) { return !coding || inAIMadeMemo(*coding); });
    for (const std::shared_ptr<Coding>& coding : codings) {
        exportCoding(coding);
    }
}

// Groups the plain memos of the comments touching the passage by the position where they are to be
// inserted. The map's ascending keys are what exportCoding relies on.
std::map<int, std::list<std::shared_ptr<Memo>>>
DocxCodesystemExporter::collectInlineMemos(const std::shared_ptr<Coding>& coding) const
{
    std::map<int, std::list<std::shared_ptr<Memo>>> anchors;
    for (const std::shared_ptr<Comment>& comment :
         PassageRegistry::getComments(coding->getDocument(), coding->getRange())) {
        // The exact type is required, so kinds derived from an ordinary comment are passed over.
        if (!comment || !comment->matchesExactType(DataItemType::COMMENT)) {
            continue;
        }
        std::list<std::shared_ptr<Memo>> memos = plainMemosOf(*comment);
        if (memos.empty()) {
            continue;
        }
        // The memo belongs where its comment ends, kept within the passage. For a passage from 10
        // to 20, an end at 15 stays 15, while an end at 25 becomes 20.
        const int anchor =
            std::min(std::max(comment->getEnd(), coding->getStart()), coding->getEnd());
        // Comments that end at the same position share one entry, in the order in which they were
        // found.
        anchors[anchor].splice(anchors[anchor].end(), memos);
    }
    return anchors;
}

void DocxCodesystemExporter::exportCoding(const std::shared_ptr<Coding>& coding)
{
    std::list<DocumentToken> tokens = buildPassageTokens(coding);
    // A passage without tokens is skipped entirely, with its memos and its reference line.
    if (tokens.empty()) {
        return;
    }
    const auto anchors = collectInlineMemos(coding);
    bool continuation = false;
    for (const auto& [anchor, memos] : anchors) {
        std::list<DocumentToken> segment;
        // Moves the tokens before the anchor into the segment. With tokens 0 to 6 and 6 to 12 and
        // an anchor at 9, the first moves whole and the second is split into 6 to 9 and 9 to 12.
        while (!tokens.empty() && tokens.front().getStart() < anchor) {
            DocumentToken& front = tokens.front();
            if (front.getEnd() <= anchor) {
                segment.splice(segment.end(), tokens, tokens.begin());
                continue;
            }
            // Split at the comment's end: the part before it ends the segment.
            DocumentToken rest =
                DocumentToken::relocate(front, Range(anchor, front.getEnd() - anchor));
            // The second value of a range is its length and not its end, so 6 to 9 is written as
            // start 6, length 3.
            segment.push_back(
                DocumentToken::relocate(front, Range(front.getStart(), anchor - front.getStart())));
            // Comes last because front refers to this same list element, and both parts had to be
            // cut from it before it is overwritten.
            tokens.front() = std::move(rest);
            break;
        }
        // Tokens that end exactly at the anchor and are empty belong before it as well.
        while (!tokens.empty() && tokens.front().getEnd() <= anchor) {
            segment.splice(segment.end(), tokens, tokens.begin());
        }
        exportTokenSegment(segment, continuation);
        exportInlineMemos(memos);
        // From here on, a segment continues a passage that a memo interrupted, and
        // exportTokenSegment starts it with trimming on.
        continuation = true;
    }
    // Writes what lies behind the last anchor, or the whole passage when there are no anchors. An
    // empty rest adds no paragraph.
    exportTokenSegment(tokens, continuation);
    exportDocumentReference(m_builder, DocxBuilder::utf8(coding->buildReference()));
}

void DocxCodesystemExporter::exportTokenSegment(const std::list<DocumentToken>& tokens,
                                                bool continuation)
{
    if (tokens.empty()) {
        return;
    }
    m_builder.newStandardParagraph();
    bool trim = continuation;
    bool pending = false;
    bool passedBreak = false;
    bool first = true;
    for (const DocumentToken& token : tokens) {
        // The paragraph for the first token is open already, so a paragraph start there must not
        // open a second one.
        if (token.isParaStart() && !first) {
            m_builder.newStandardParagraph();
            passedBreak = true;
            pending = false;
        } else if (pending) {
            m_builder.newStandardParagraph();
            pending = false;
        }
        first = false;
        if (token.isNewline()) {
            m_builder.newLine();
        }
        addTokenText(m_builder, token, stylingsForExport(token), trim);
        // A paragraph that is still empty after its token is taken back, and pending notes that
        // one is owed to the next token. Empty paragraphs therefore neither pile up nor remain at
        // the end. The segment's first paragraph is exempt until a break has passed.
        if (passedBreak && m_builder.isParaEmpty().value_or(false)) {
            m_builder.removeLastParagraph();
            pending = true;
        }
    }
}

void DocxCodesystemExporter::exportInlineMemos(const std::list<std::shared_ptr<Memo>>& memos)
{
    bool firstMemo = true;
    for (const std::shared_ptr<Memo>& memo : memos) {
        if (!memo) {
            continue;
        }
        // The first memo is drawn close to the passage text above it, while later ones are set
        // apart from the memo before.
        if (firstMemo) {
            tightenGapToMemoArea(m_builder);
        } else {
            insertMemoDocumentSpace(m_builder);
        }
        firstMemo = false;
        // Created anew for each memo, so the paragraph count of one memo does not carry over to
        // the next.
        ParagraphSteps steps;
        for (const DocumentToken& token : getTokenizer(memo).getAllTokens()) {
            // A token may open several paragraphs or none; with none, its text continues the
            // current one.
            for (int opened = steps.opened(token); opened > 0; --opened) {
                m_builder.newMemoParagraph();
            }
            if (token.isNewline()) {
                m_builder.newLine();
            }
            m_builder.addText(DocxBuilder::utf8(token.getContent()), stylingsForExport(token));
        }
    }
    // Runs once after the last memo, so the passage text that resumes below stands close to it as
    // well.
    tightenGapToMemoArea(m_builder);
}
