/*
 * Writes the AI documentation by walking the model and appending paragraphs and runs to the
 * inherited builder. doExport clears the state of an earlier run, writes either the given dialogue
 * or the three project sections, and lists the used prompts last, because prompt ids are handed
 * out while the sections are written. The section methods choose the memos and headings, and the
 * building blocks turn documents into tokens and tokens into styled runs. The builder works on one
 * current paragraph, so each block opens a paragraph before it adds text.
 */
#include "export/DocxAIDocumentationExporter.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

namespace {

// Asks for the reference of the range from 0 to the content length, that is, of the whole
// document. `document` must not be null; the callers here check that first, and they leave out the
// reference line when the result is empty.
std::wstring wholeReference(const std::shared_ptr<Document>& document)
{
    return document->getReferenceString(Range(0, document->getContentLength()));
}

/// Cuts leading blanks, tabs and carriage returns while `trim` is on; clears it once other
/// text follows.
std::wstring trimmed(std::wstring content, bool& trim)
{
    if (!trim) {
        return content;
    }
    // With `trim` on, a token "  " gives an empty string and leaves `trim` on, so the next token
    // is cut as well; a following " and" gives "and" and turns it off. Newlines are not in the set
    // and count as other text.
    const std::size_t first = content.find_first_not_of(L" \t\r");
    if (first == std::wstring::npos) {
        return {};
    }
    trim = false;
    return content.substr(first);
}

const std::string PROMPT_VERSION = "Prompt Version";

}  // namespace

// Leaves the dialogue null, which makes doExport take the branch for the whole project.
DocxAIDocumentationExporter::DocxAIDocumentationExporter(std::shared_ptr<Project> project)
    : m_project(std::move(project))
{
}

// A non-null dialogue limits doExport to that dialogue; with a null one it writes the project
// sections.
DocxAIDocumentationExporter::DocxAIDocumentationExporter(std::shared_ptr<Project> project,
                                                         std::shared_ptr<AIDialog> dialog)
    : m_project(std::move(project)), m_dialog(std::move(dialog))
{
}

void DocxAIDocumentationExporter::doExport(const boost::filesystem::path& file)
{
    // Catalogue and counters start afresh with the builder, so a second export with the same
    // object numbers its prompts from the beginning and lists none from the first run.
    resetBuilder();
    m_promptRefsByKey.clear();
    m_promptRefs.clear();
    m_dialogPromptCounter = 0;
    m_impulsPromptCounter = 0;
    m_impulsShortPromptCounter = 0;
    if (m_dialog) {
        exportSingleAIDialog();
    } else {
        // Each result goes into its own variable: joined directly with `||`, the first section
        // that wrote something would keep the later ones from running.
        const bool dialogs = exportAIDialogs();
        const bool textImpulses = exportAITextImpulses();
        const bool impulses = exportAIImpulses();
        if (!dialogs && !textImpulses && !impulses) {
            // With no section written, one empty paragraph gives the document body some content.
            m_builder.newStandardParagraph();
        }
    }
    exportUsedPrompts();
    m_builder.writeDocx(file);
}

// Makes the same selections as the section methods, but stops at the first hit and builds nothing.
// A change to what a section accepts has to be repeated here, or the answer no longer matches the
// export.
bool DocxAIDocumentationExporter::hasAIContent(const std::shared_ptr<Project>& project)
{
    if (!project) {
        return false;
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
        if (dialog) {
            return true;
        }
    }
    if (const std::shared_ptr<Code> code = project->getAIMemoCode()) {
        for (const std::shared_ptr<Memo>& memo :
             code->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
            // Empty memos do not count, since exportAllAIImpulsesComment skips them too.
            if (memo && memo->getContentLength() > 0) {
                return true;
            }
        }
    }
    for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(project)) {
        if (!text) {
            continue;
        }
        // An impulse on a text counts even without content, because its section still writes a
        // heading for it.
        if (!text->getMemos(TypeFilter<Memo>::exact(DataItemType::AI_IMPULS)).empty()) {
            return true;
        }
        for (const std::shared_ptr<Comment>& comment : PassageRegistry::getComments(
                 text, TypeFilter<Passage>::exact(PassageType::AI_COMMENT))) {
            if (comment && !comment->getMemos(TypeFilter<Memo>()).empty()) {
                return true;
            }
        }
    }
    return false;
}

void DocxAIDocumentationExporter::sectionHeading(const char* key)
{
    insertHeadingWithAIEmphasis(langWText(key), 1);
}

bool DocxAIDocumentationExporter::exportSingleAIDialog()
{
    if (!m_dialog) {
        return false;
    }
    m_builder.insertHeading(DocxBuilder::utf8(m_dialog->getName()), 1);
    insertHybridInterpretationHint(m_builder);
    // The name already stands as the level 1 heading, so the dialogue is written without its own
    // title and its parts go to level 2.
    exportAIDialog(m_dialog, 2, false);
    return true;
}

bool DocxAIDocumentationExporter::exportAIDialogs()
{
    if (!m_project) {
        return false;
    }
    const auto dialogs = AIDialogRegistry::getAllItems(m_project);
    if (dialogs.empty()) {
        return false;
    }
    sectionHeading("AI_DIALOGS");
    insertHybridInterpretationHint(m_builder);
    for (const auto& dialog : dialogs) {
        if (dialog) {
            exportAIDialog(dialog, 3, true);
        }
    }
    return true;
}

// `level` applies to the headings of the parts, while the title is fixed at level 2. The two
// callers fit this: the single dialogue passes 2 without a title, the project section passes 3
// with one.
void DocxAIDocumentationExporter::exportAIDialog(const std::shared_ptr<AIDialog>& dialog, int level,
                                                 bool withTitle)
{
    const auto L = static_cast<unsigned char>(level);
    if (withTitle) {
        m_builder.insertHeading(DocxBuilder::utf8(dialog->getName()), 2);
    }
    const std::shared_ptr<Document> original = dialog->getOriginal();
    if (original && original->getContentLength() > 0) {
        const std::wstring reference = wholeReference(original);
        m_builder.insertHeading(langText("EXPORT_AI_DOCUMENTATION_ANALYZED_PASSAGE"), L);
        // The analysed passage is set in italics, which tells it apart from the conversation
        // written further down with the same method.
        exportTokensWithInlineMemos(getTokenizer(original).getAllTokens(), true);
        if (!reference.empty()) {
            m_builder.addParagraphProperty("<w:keepNext/>");
            m_builder.newStyleParagraph("q7AIDocumentationReference");
            m_builder.addText("(" + DocxBuilder::utf8(reference) + ")", DocxParagraph::ITALIC);
        }
    }
    const std::shared_ptr<Document> conversation = dialog->getDialogText();
    // Runs before the memos are written, so prompts of the conversation get their ids ahead of
    // prompts that first occur in a memo.
    exportAIMetaInfos(conversation, DIALOG, L);
    if (conversation && conversation->getContentLength() > 0) {
        m_builder.insertHeading(langText("EXPORT_AI_DOCUMENTATION_DIALOG"), L);
        exportTokensWithInlineMemos(getTokenizer(conversation).getAllTokens(), false);
    }
    exportDialogMemos(dialog, level);
}

// Impulses and other memos differ in heading, paragraph style and prompt category: an impulse is
// listed under IMPULS_SHORT, any other memo under DIALOG, like the conversation itself. Memos
// without content are dropped together with their heading.
void DocxAIDocumentationExporter::exportDialogMemos(const std::shared_ptr<AIDialog>& dialog,
                                                    int level)
{
    const auto L = static_cast<unsigned char>(level);
    for (const std::shared_ptr<Memo>& memo : dialog->getMemos(TypeFilter<Memo>())) {
        if (!memo || memo->getContentLength() == 0) {
            continue;
        }
        if (isAIImpuls(memo)) {
            m_builder.insertHeading(langText("AI_IMPULS"), L);
            exportImpulsWithReferenceAndMetaInfos(memo, IMPULS_SHORT, false, false);
        } else {
            m_builder.insertHeading(langText("COMMENT"), L);
            exportMemoAsComment(memo, false, false);
            exportAIMetaInfosCompact(memo, DIALOG);
            m_builder.newStyleParagraph("q7AIDocumentationReference");
        }
    }
}

bool DocxAIDocumentationExporter::exportAITextImpulses()
{
    if (!m_project) {
        return false;
    }
    // Collected before anything is written, so that the section heading appears only when there is
    // an impulse to follow it. The text's name travels with each memo because the impulse's
    // heading needs it.
    std::list<std::pair<std::shared_ptr<Memo>, std::wstring>> impulses;
    for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(m_project)) {
        if (!text) {
            continue;
        }
        for (const std::shared_ptr<Memo>& memo :
             text->getMemos(TypeFilter<Memo>::exact(DataItemType::AI_IMPULS))) {
            impulses.emplace_back(memo, text->getName());
        }
    }
    if (impulses.empty()) {
        return false;
    }
    sectionHeading("AI_TEXT_IMPULS");
    for (const auto& [memo, name] : impulses) {
        exportAITextImpuls(memo, name);
    }
    return true;
}

void DocxAIDocumentationExporter::exportAITextImpuls(const std::shared_ptr<Memo>& memo,
                                                     const std::wstring& textName)
{
    if (!memo) {
        return;
    }
    m_builder.insertHeading(
        langText("EXPORT_AI_DOCUMENTATION_IMPULS_FOR_TEXT") + " " + DocxBuilder::utf8(textName), 2);
    exportImpulsWithReferenceAndMetaInfos(memo, IMPULS, false, false);
}

bool DocxAIDocumentationExporter::exportAIImpulses()
{
    // Both sources share one section. The return value says whether the heading is already there,
    // so the loop below writes it only if the code's memos did not. The call also copes with a
    // null project, which is why it can precede the check.
    bool headed = exportAllAIImpulsesComment();
    if (!m_project) {
        return headed;
    }
    for (const std::shared_ptr<Text>& text : DocumentRegistry::getAllTexts(m_project)) {
        if (!text) {
            continue;
        }
        for (const std::shared_ptr<Comment>& comment : PassageRegistry::getComments(
                 text, TypeFilter<Passage>::exact(PassageType::AI_COMMENT))) {
            if (!comment) {
                continue;
            }
            const std::list<std::shared_ptr<Memo>> memos = comment->getMemos(TypeFilter<Memo>());
            // Without a memo the comment's passage is not quoted either.
            if (memos.empty()) {
                continue;
            }
            if (!headed) {
                sectionHeading("AI_IMPULSES_EMPHASIZED");
                headed = true;
            }
            exportAICommentMemos(comment, memos);
        }
    }
    return headed;
}

bool DocxAIDocumentationExporter::exportAllAIImpulsesComment()
{
    const std::shared_ptr<Code> code = m_project ? m_project->getAIMemoCode() : nullptr;
    if (!code) {
        return false;
    }
    bool written = false;
    // The exact filter takes plain memos only; memos with a tag derived from MEMO are left out.
    // The heading waits for the first memo with content.
    for (const std::shared_ptr<Memo>& memo :
         code->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
        if (!memo || memo->getContentLength() == 0) {
            continue;
        }
        if (!written) {
            sectionHeading("AI_IMPULSES_EMPHASIZED");
            written = true;
        }
        exportMemoAsComment(memo, false, false);
        exportMemoSourceMeta(m_builder, memo, false, Range::NULL_RANGE);
    }
    return written;
}

// Quotes the commented passage once and puts all its memos beneath it. Impulses lose their version
// line and are indented; other memos get the inline memo style. Both use IMPULS_SHORT, so their
// prompts share one numbering.
void DocxAIDocumentationExporter::exportAICommentMemos(
    const std::shared_ptr<Comment>& comment, const std::list<std::shared_ptr<Memo>>& memos)
{
    if (!comment || memos.empty()) {
        return;
    }
    exportPassageWithAICommentBackground(comment);
    for (const std::shared_ptr<Memo>& memo : memos) {
        if (!memo) {
            continue;
        }
        if (isAIImpuls(memo)) {
            exportImpulsWithReferenceAndMetaInfos(memo, IMPULS_SHORT, true, true);
        } else {
            exportMemoAsComment(memo, true, false);
            if (exportAIMetaInfosCompact(memo, IMPULS_SHORT)) {
                // Opened only after a line with models and prompts was written; no text is added
                // to it here, which leaves a gap before the next memo.
                m_builder.newStyleParagraph("q7AIDocumentationReference");
            }
        }
    }
}

void DocxAIDocumentationExporter::exportPassageWithAICommentBackground(
    const std::shared_ptr<Passage>& passage)
{
    if (!passage) {
        return;
    }
    bool first = true;
    for (const DocumentToken& token : buildPassageTokens(passage)) {
        // A passage can begin in the middle of a paragraph, where its first token is no paragraph
        // start; `first` makes sure that a paragraph is open before text is added.
        if (first || token.isParaStart()) {
            m_builder.newStandardParagraph();
        }
        first = false;
        if (token.isNewline()) {
            m_builder.newLine();
        }
        // The shading bit is added to the token's own style bits, so the text keeps its
        // formatting.
        m_builder.addText(DocxBuilder::utf8(token.getContent()),
                          getStylings(token, false) | DocxParagraph::AI_COMMENT_SHADING);
    }
}

// The indented form hands reference and models to exportImpulsMetaInfosWithAIBackground, which
// gives them the impulse's indented style, and returns early. The other form writes them in the
// reference style and ends with one more paragraph to which no text is added here.
void DocxAIDocumentationExporter::exportImpulsWithReferenceAndMetaInfos(
    const std::shared_ptr<Memo>& memo, PromptCategory category, bool skipVersionLine, bool indented)
{
    if (!memo) {
        return;
    }
    exportWithAIBackground(memo, skipVersionLine, indented);
    if (indented) {
        exportImpulsMetaInfosWithAIBackground(memo, category);
        return;
    }
    const std::wstring reference = wholeReference(memo);
    if (!reference.empty()) {
        m_builder.addParagraphProperty("<w:keepNext/>");
        m_builder.newStyleParagraph("q7AIDocumentationReference");
        m_builder.addText("(" + DocxBuilder::utf8(reference) + ")");
    }
    exportAIMetaInfosCompact(memo, category);
    m_builder.newStyleParagraph("q7AIDocumentationReference");
}

void DocxAIDocumentationExporter::exportWithAIBackground(const std::shared_ptr<Document>& document,
                                                         bool skipVersionLine, bool indented)
{
    if (!document) {
        return;
    }
    const std::list<DocumentToken> tokens = getTokenizer(document).getAllTokens();
    bool skipping = false;
    // The first line may be spread over several tokens, so it is put together before the
    // comparison. Collecting stops at a newline or once 81 bytes of UTF-8 are reached, which keeps
    // the work small for a long first line. For " Prompt Version 3", `start` is 1 and the 14
    // characters from there match, so the line is skipped; a memo that begins with a newline
    // leaves `firstLine` empty and nothing is skipped.
    if (skipVersionLine) {
        std::string firstLine;
        for (const DocumentToken& token : tokens) {
            if (token.isNewline() || firstLine.size() >= 81) {
                break;
            }
            firstLine += DocxBuilder::utf8(token.getContent());
        }
        const std::size_t start = firstLine.find_first_not_of(" \t\r");
        skipping = start != std::string::npos &&
                   firstLine.compare(start, PROMPT_VERSION.size(), PROMPT_VERSION) == 0;
    }
    bool first = true;
    for (const DocumentToken& token : tokens) {
        if (skipping) {
            // The newline token that ends the version line is dropped too. `first` is still true
            // afterwards, so the next token opens a paragraph even if it is not marked as a
            // paragraph start.
            skipping = !token.isNewline();
            continue;
        }
        if (first || token.isParaStart()) {
            if (indented) {
                m_builder.newStyleParagraph("q7AIImpulseIndented");
            } else {
                m_builder.newAIImpulseParagraph();
            }
        }
        first = false;
        if (token.isNewline()) {
            m_builder.newLine();
        }
        m_builder.addText(DocxBuilder::utf8(token.getContent()), getStylings(token, false));
    }
}

// Reference and model line each get a paragraph of their own, and each is left out when empty, so
// an impulse with neither adds nothing.
void DocxAIDocumentationExporter::exportImpulsMetaInfosWithAIBackground(
    const std::shared_ptr<Memo>& memo, PromptCategory category)
{
    if (!memo) {
        return;
    }
    const std::wstring reference = wholeReference(memo);
    if (!reference.empty()) {
        m_builder.addParagraphProperty("<w:keepNext/>");
        m_builder.newStyleParagraph("q7AIImpulseMetaIndented");
        m_builder.addTextWithCharStyle("(" + DocxBuilder::utf8(reference) + ")",
                                       "q7AIImpulseMetaChar");
    }
    const std::string text = buildCompactAIMetaInfoText(memo, category);
    if (!text.empty()) {
        m_builder.addParagraphProperty("<w:keepNext/>");
        m_builder.newStyleParagraph("q7AIImpulseMetaIndented");
        m_builder.addTextWithCharStyle(text, "q7AIImpulseMetaChar");
    }
}

// Writes running text and places the memos of a comment right behind the token in which the
// comment ends. Such memos are paragraphs of their own, so the text has to resume in a new one.
// With "abc" commented and " def" after it, the result is a paragraph "abc", the memo, and a
// paragraph "def".
void DocxAIDocumentationExporter::exportTokensWithInlineMemos(
    const std::list<DocumentToken>& tokens, bool italic)
{
    // Passed along for all tokens of this call, so a comment is written once even when several
    // tokens lie under it. The pointers serve only to recognise a comment.
    std::set<const Comment*> written;
    bool openedHere = false;
    bool pending = false;
    bool trim = false;
    bool first = true;
    for (const DocumentToken& token : tokens) {
        if (first || token.isParaStart() || pending) {
            m_builder.newStandardParagraph();
            openedHere = true;
            // Blanks are cut only where a memo interrupted the text; at an ordinary paragraph
            // start `trim` becomes false and leading blanks are kept.
            trim = pending;
            pending = false;
        }
        first = false;
        if (token.isNewline()) {
            m_builder.newLine();
        }
        const std::wstring content = trimmed(token.getContent(), trim);
        unsigned char bits = getStylings(token, true);
        if (italic) {
            bits |= DocxParagraph::ITALIC;
        }
        m_builder.addText(DocxBuilder::utf8(content), bits);
        // If the builder cannot tell whether the paragraph is empty, the paragraph stays.
        if (openedHere && m_builder.isParaEmpty().value_or(false)) {
            m_builder.removeLastParagraph();
            openedHere = false;
        }
        if (exportCompletedInlineComments(token, written)) {
            pending = true;
        }
    }
}

bool DocxAIDocumentationExporter::exportCompletedInlineComments(const DocumentToken& token,
                                                                std::set<const Comment*>& written)
{
    bool any = false;
    for (const std::shared_ptr<Comment>& comment :
         PassageRegistry::getComments(token.getDocument(), token.getRange())) {
        // A comment that reaches beyond the token waits for a later one. With a comment ending at
        // 40 and tokens ending at 30 and 40, the first token skips it (40 > 30) and the second
        // writes it.
        if (!comment || written.count(comment.get()) != 0 || comment->getEnd() > token.getEnd()) {
            continue;
        }
        exportCommentMemo(comment);
        written.insert(comment.get());
        any = true;
    }
    return any;
}

void DocxAIDocumentationExporter::exportCommentMemo(const std::shared_ptr<Comment>& comment)
{
    if (!comment) {
        return;
    }
    for (const std::shared_ptr<Memo>& memo : comment->getMemos(TypeFilter<Memo>())) {
        exportMemoAsComment(memo, true, isAIImpuls(memo));
    }
}

// `inlineMemo` is decided first: without it the comment style is used and `ai` has no effect. Null
// and empty memos are skipped here, so callers may pass them unchecked.
void DocxAIDocumentationExporter::exportMemoAsComment(const std::shared_ptr<Memo>& memo,
                                                      bool inlineMemo, bool ai)
{
    if (!memo || memo->getContentLength() == 0) {
        return;
    }
    DocumentTokenizer tokenizer(memo, TIMESTAMP_FORMATTED, true);
    noteWarnings(tokenizer);
    ParagraphSteps steps;
    for (const DocumentToken& token : tokenizer.getAllTokens()) {
        // A token can open several paragraphs, unlike in the loops above, which open at most one
        // per token. With a count of 0 the text continues in the current paragraph.
        for (int opened = steps.opened(token); opened > 0; --opened) {
            if (!inlineMemo) {
                m_builder.newCommentParagraph();
            } else if (ai) {
                m_builder.newAICommentMemoParagraph();
            } else {
                m_builder.newMemoParagraph();
            }
        }
        if (token.isNewline()) {
            m_builder.newLine();
        }
        m_builder.addText(DocxBuilder::utf8(token.getContent()), getStylings(token, true));
    }
}
