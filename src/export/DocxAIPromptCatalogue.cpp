// The language models and prompts behind the AI content of the AI documentation: their lines
// after each piece of AI text and the closing catalogue of the prompts used.
#include "data/AIMetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "export/DocxAIDocumentationExporter.h"

#include <algorithm>

// The words returned here start the prompt ids. A value outside the three cases falls through to
// the empty string, so its id would be the bare number.
std::string DocxAIDocumentationExporter::promptPrefix(PromptCategory category)
{
    switch (category) {
    case DIALOG:
        return "Dialog";
    case IMPULS:
        return "Impuls";
    case IMPULS_SHORT:
        return "Impuls-short";
    }
    return {};
}

// Gathers the distinct AI infos of a document in the order of its ranges. Two ranges that share
// one info object give one entry, because the comparison is by pointer and not by content. A null
// document gives an empty list.
std::vector<std::shared_ptr<AIMetaInfo>>
DocxAIDocumentationExporter::collectAIMetaInfos(const std::shared_ptr<Document>& document)
{
    std::vector<std::shared_ptr<AIMetaInfo>> infos;
    if (!document) {
        return infos;
    }
    for (const auto& range : PassageRegistry::getMetaInfoRanges(document)) {
        // The order of these tests matters: the range and its info are checked for null before the
        // type is asked for.
        if (!range || !range->getMetaInfo() ||
            !range->getMetaInfo()->matchesType(MetaInfoType::AI_META_INFO)) {
            continue;
        }
        const auto info = std::dynamic_pointer_cast<AIMetaInfo>(range->getMetaInfo());
        // The cast can still give null after the type test, so it is checked before use. The
        // linear search keeps the order of first appearance, which later decides the numbering of
        // the prompts.
        if (info && std::find(infos.begin(), infos.end(), info) == infos.end()) {
            infos.push_back(info);
        }
    }
    return infos;
}

// Hands out one id per pair of info object and category, and remembers it. With the counters at 0,
// an info first seen as DIALOG gets "Dialog1", the same info as IMPULS gets "Impuls1", and asking
// again as DIALOG returns "Dialog1" without counting on. A null info gives an empty id and uses up
// no number.
std::string
DocxAIDocumentationExporter::getOrCreatePromptId(const std::shared_ptr<AIMetaInfo>& metaInfo,
                                                 PromptCategory category)
{
    if (!metaInfo) {
        return {};
    }
    // The object's address identifies the info, so two infos with equal content still get separate
    // ids. The entry stored below is built from the shared pointer.
    const std::string key = std::to_string(reinterpret_cast<std::uintptr_t>(metaInfo.get())) + ":" +
                            std::to_string(static_cast<int>(category));
    const auto found = m_promptRefsByKey.find(key);
    if (found != m_promptRefsByKey.end()) {
        return found->second.id;
    }
    // This must be a reference, since the increment below has to reach the member counter. Each
    // category counts on its own, and whatever is neither DIALOG nor IMPULS uses the short
    // counter.
    int& counter = category == DIALOG   ? m_dialogPromptCounter
                   : category == IMPULS ? m_impulsPromptCounter
                                        : m_impulsShortPromptCounter;
    PromptRef ref{promptPrefix(category) + std::to_string(++counter), metaInfo, category};
    // The map answers repeated requests by key, while the sequence keeps the order of creation
    // that exportUsedPrompts follows. Both must receive the entry, or an id would appear in the
    // text without its prompt in the catalogue.
    m_promptRefsByKey.emplace(key, ref);
    m_promptRefs.push_back(ref);
    return ref.id;
}

// Returns the model labels sorted and without duplicates, as a set keeps them, and the prompt ids
// in order of appearance. The call also registers prompts that have no id yet, so it changes the
// later catalogue.
std::pair<std::set<std::string>, std::vector<std::string>>
DocxAIDocumentationExporter::labelsAndIds(const std::shared_ptr<Document>& document,
                                          PromptCategory category)
{
    std::set<std::string> labels;
    std::vector<std::string> ids;
    for (const std::shared_ptr<AIMetaInfo>& info : collectAIMetaInfos(document)) {
        // An info without a model is listed under its name.
        labels.insert(info->getModel().empty() ? info->getName() : info->getModel());
        const std::string id = getOrCreatePromptId(info, category);
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    }
    return {labels, ids};
}

bool DocxAIDocumentationExporter::exportAIMetaInfos(const std::shared_ptr<Document>& document,
                                                    PromptCategory category, unsigned char level)
{
    // Tested before anything is written, so a document without AI infos leaves no heading behind
    // and registers no prompt.
    if (collectAIMetaInfos(document).empty()) {
        return false;
    }
    m_builder.insertHeading(langText("EXPORT_AI_DOCUMENTATION_PROMPTS_LLMS"), level);
    const auto [labels, ids] = labelsAndIds(document, category);
    std::string models = langText("EXPORT_AI_DOCUMENTATION_LLMS") + ": ";
    // A flag is needed because the line already starts with its caption, so testing it for
    // emptiness would not find the first label.
    bool firstLabel = true;
    for (const std::string& label : labels) {
        models += (firstLabel ? "" : ", ") + label;
        firstLabel = false;
    }
    m_builder.newStandardParagraph();
    m_builder.addText(models);
    std::string prompts = langText("EXPORT_AI_DOCUMENTATION_PROMPT") + ": ";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        prompts += (i == 0 ? "" : ", ") + ids[i];
    }
    const std::string seeBelow = langText("EXPORT_AI_DOCUMENTATION_SEE_BELOW");
    // The pointer to the catalogue needs both an id to look up and a translated text; otherwise
    // the brackets are left out.
    if (!ids.empty() && !seeBelow.empty()) {
        prompts += " (" + seeBelow + ")";
    }
    m_builder.newStandardParagraph();
    m_builder.addText(prompts);
    return true;
}

// Joins labels and ids into one line. Models "A" and "B" with the id "Dialog1" give "A, B,
// Dialog1"; for IMPULS_SHORT the id part reads "Prompt Impuls-short1". No AI infos give an empty
// text, which exportAIMetaInfosCompact takes as nothing to write.
std::string
DocxAIDocumentationExporter::buildCompactAIMetaInfoText(const std::shared_ptr<Document>& document,
                                                        PromptCategory category)
{
    if (collectAIMetaInfos(document).empty()) {
        return {};
    }
    const auto [labels, ids] = labelsAndIds(document, category);
    std::string text;
    for (const std::string& label : labels) {
        text += (text.empty() ? "" : ", ") + label;
    }
    for (const std::string& id : ids) {
        // The comma can be unconditional: the collection is not empty here, so at least one label
        // was handled before the ids.
        text += ", " + std::string(category == IMPULS_SHORT ? "Prompt " : "") + id;
    }
    return text;
}

bool DocxAIDocumentationExporter::exportAIMetaInfosCompact(
    const std::shared_ptr<Document>& document, PromptCategory category)
{
    const std::string text = buildCompactAIMetaInfoText(document, category);
    if (text.empty()) {
        return false;
    }
    // This must come before the new paragraph is opened. The property goes to the paragraph that
    // is last at this moment, the one above the reference line, and keeps the two on the same
    // page.
    m_builder.addParagraphProperty("<w:keepNext/>");
    m_builder.newStyleParagraph("q7AIDocumentationReference");
    m_builder.addText(text);
    return true;
}

namespace {

/// A short-impulse prompt loses its leading "Prompt Version" line.
std::string withoutVersionLine(const std::string& content)
{
    // 14 is the length of "Prompt Version".
    if (content.size() < 14 || content.compare(0, 14, "Prompt Version") != 0) {
        return content;
    }
    const std::size_t feed = content.find('\n');
    // The feed counts only when text follows it. "Prompt Version 2\nSummarise" becomes
    // "Summarise".
    if (feed != std::string::npos && feed + 1 < content.size()) {
        return content.substr(feed + 1);
    }
    // Without such a feed, two blanks in a row are taken as the end of the version part, so
    // "Prompt Version 2  Summarise" also becomes "Summarise". A content with neither separator is
    // returned whole.
    const std::size_t blanks = content.find("  ");
    if (blanks != std::string::npos && blanks + 2 < content.size()) {
        return content.substr(blanks + 2);
    }
    return content;
}

/// A line feed ends a token, so a version line followed by a line feed and text is a token of
/// its own before a line-break token: both go.
void dropVersionLine(std::list<DocumentToken>& tokens)
{
    // Three tokens are needed: the version line, the line break and the text after it. The size
    // test also makes the iterator steps below valid.
    if (tokens.size() < 3) {
        return;
    }
    const auto first = tokens.begin();
    const auto feed = std::next(first);
    const std::string content = DocxBuilder::utf8(first->getContent());
    if (content.size() < 14 || content.compare(0, 14, "Prompt Version") != 0 ||
        !feed->isNewline() || std::next(feed)->getContent().empty()) {
        return;
    }
    // The text after the line feed opens the prompt's first paragraph.
    DocumentToken rest = *std::next(feed);
    // The range ends after the third token, so the version line, the break and the old text token
    // all go. The text token was copied beforehand because erasing destroys the original.
    tokens.erase(first, std::next(feed, 2));
    tokens.push_front(DocumentToken(rest, rest.getContent(), rest.getCodes(), rest.getComment(),
                                    rest.getStylings(), rest.getTimestamp(), rest.getPerson(), true,
                                    false));
}

}  // namespace

// Has to run after the pieces of AI text were exported, since it lists only the prompts that
// received an id by then.
void DocxAIDocumentationExporter::exportUsedPrompts()
{
    if (m_promptRefs.empty()) {
        return;
    }
    m_builder.insertHeading(langText("EXPORT_AI_DOCUMENTATION_USED_PROMPTS"), 1);
    for (const PromptRef& ref : m_promptRefs) {
        m_builder.insertHeading(ref.id, 2);
        // Opened before the tokens are read, so text whose first token does not start a paragraph
        // cannot run on in the heading. A prompt without text keeps this empty paragraph.
        m_builder.newStandardParagraph();
        const auto prompt = ref.metaInfo ? ref.metaInfo->getSystemPromptText() : nullptr;
        if (!prompt) {
            continue;
        }
        DocumentTokenizer tokenizer(prompt, TIMESTAMP_FORMATTED, true);
        std::list<DocumentToken> tokens = tokenizer.getAllTokens();
        if (ref.category == IMPULS_SHORT) {
            dropVersionLine(tokens);
        }
        for (const DocumentToken& token : tokens) {
            if (token.isParaStart()) {
                m_builder.newStandardParagraph();
            }
            if (token.isNewline()) {
                m_builder.newLine();
            }
            std::string content = DocxBuilder::utf8(token.getContent());
            if (ref.category == IMPULS_SHORT) {
                // Covers a version line that shares its token with the text after it, which
                // dropVersionLine does not catch. It is applied to each token, so a later one that
                // begins with "Prompt Version" is shortened too.
                content = withoutVersionLine(content);
            }
            m_builder.addText(content, static_cast<unsigned char>(token.getStylings()));
        }
    }
}
