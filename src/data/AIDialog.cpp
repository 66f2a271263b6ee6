/*
 * Implements AI dialogs: a quoted original, a conversation and a user prompt held together by one
 * owner, plus the registry functions that create and name them. A constructor builds the three
 * documents, but their weak links back need a shared pointer to the dialog, so entering it in the
 * registry sets them. Original and conversation share the dialog's project and move with it, while
 * the prompt stays in a separate project that lives and dies with the dialog. The citation
 * functions rely on those links, and static helpers work out how a quoted range is trimmed and
 * previewed.
 */
#include "data/AIDialog.h"
#include "utils/Definitions.h"

#include "data/AIMetaInfo.h"
#include "data/DocumentRegistry.h"
#include "data/LLM.h"
#include "data/LanguageText.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "utils/Converter.h"

#include <wx/string.h>

#include <algorithm>

namespace {

const std::wstring ELLIPSIS = L"...";

/// The person ranges of the text that intersect `range` (touching ranges do not count), by start.
std::list<std::shared_ptr<MetaInfoRange>> personRangesIn(const std::shared_ptr<Text>& text,
                                                         const Range& range)
{
    // Both comparisons are strict: for the range 10 to 15, a turn from 4 to 10 is left out and one
    // from 10 to 20 is kept. Counting the touching turn would make the preview prefix believe that
    // the quotation starts in the middle of a turn.
    auto ranges = PassageRegistry::getMetaInfoRanges(
        text, [&range](const std::shared_ptr<MetaInfoRange>& candidate) {
            const auto& info = candidate->getMetaInfo();
            if (!info || info->getTagValue() != MetaInfoType::PERSON_META_INFO) {
                return false;
            }
            const Range own = candidate->getRange();
            return own.getStart() < range.getEnd() && range.getStart() < own.getEnd();
        });
    // The prefix computation decides on the first turn that starts at or before the range, so it
    // depends on this order.
    ranges.sort([](const auto& a, const auto& b) {
        return a->getRange().getStart() < b->getRange().getStart();
    });
    return ranges;
}

}  // namespace

// --- AIDialogReference and the internal documents ---------------------------------------------

AIDialogReference::AIDialogReference()
{
    setTag(DataItemType::AI_DIALOG_REFERENCE, dataItemTagSet(DataItemType::AI_DIALOG_REFERENCE));
}

AIDialogText::AIDialogText(const std::shared_ptr<Project>& project) : Text(L"Dialog", project)
{
    // Runs after the base constructors, and AIDialogReference has set a tag of its own by then;
    // this later call makes the more specific tag the one that stays.
    setTag(DataItemType::AI_DIALOG_TEXT, dataItemTagSet(DataItemType::AI_DIALOG_TEXT));
}

std::wstring AIDialogText::getReferenceString(Range range) const
{
    std::wstring result = languageText("AI_DIALOG") + L" ";
    // The link is weak, so once the dialog is gone the name drops out and the label is followed
    // directly by the paragraph citation.
    if (const auto dialog = getDialogReference()) {
        result += dialog->getName() + L", ";
    }
    return result + Document::getReferenceString(range);
}

AIDialogOriginal::AIDialogOriginal(const std::shared_ptr<Project>& project)
    : Text(L"AIDialogOriginal", project)
{
    setTag(DataItemType::AI_DIALOG_ORIGINAL, dataItemTagSet(DataItemType::AI_DIALOG_ORIGINAL));
}

AIDialogOriginal::AIDialogOriginal(const std::wstring& name,
                                   const std::shared_ptr<Project>& project,
                                   const std::shared_ptr<Text>& source, const Range& range)
    : Text(name, project, source, range)
{
    setTag(DataItemType::AI_DIALOG_ORIGINAL, dataItemTagSet(DataItemType::AI_DIALOG_ORIGINAL));
}

std::wstring AIDialogOriginal::getReferenceString(Range range) const
{
    const auto dialog = getDialogReference();
    if (!dialog) {
        return Text::getReferenceString(range);
    }
    std::shared_ptr<AnchorMetaInfo> anchor;
    // Looks for the anchor that ties this copy to the quoted passage: its source range lies in
    // this document and its destination in the quoted text. The first match wins.
    for (const auto& info : MetaInfoRegistry::getAllItems(getProject())) {
        auto candidate = std::dynamic_pointer_cast<AnchorMetaInfo>(info);
        if (!candidate || candidate->getTagValue() != MetaInfoType::ANCHOR_META_INFO) {
            continue;
        }
        const auto src = candidate->getSrcMetaInfoRange();
        // Compared by address, not by id or content; the cast picks the Document part of this
        // object, which has several bases.
        if (src && src->getDocument().get() == static_cast<const Document*>(this)) {
            anchor = std::move(candidate);
            break;
        }
    }
    if (!anchor) {
        return {};
    }
    if (const auto dst = anchor->getDstMetaInfoRange()) {
        // The destination is looked up in the registry instead of being used directly, so a text
        // that is no longer registered falls through to the "deleted" form below, which uses the
        // reference string stored in the anchor.
        const auto document = DocumentRegistry::getDocument(dst->getDocument().get());
        if (document && (document->getTagSet() & static_cast<std::uint64_t>(DataItemType::TEXT))) {
            auto text = std::dynamic_pointer_cast<Text>(document);
            const wxString format = languageText("AI_DIALOG_INITTEXT_REF");
            return wxString::Format(format, text ? text->getName() : std::wstring(),
                                    document->Document::getReferenceString(dst->getRange()))
                .ToStdWstring();
        }
    }
    const wxString format = languageText("AI_DIALOG_INITTEXT_REF_DELETED");
    return wxString::Format(format, anchor->getInitialRefString()).ToStdWstring();
}

AIDialogPrompt::AIDialogPrompt(const std::shared_ptr<Project>& project)
    : Text(L"AIDialogPrompt", project)
{
    setTag(DataItemType::AI_DIALOG_PROMPT, dataItemTagSet(DataItemType::AI_DIALOG_PROMPT));
}

std::wstring AIDialogPrompt::getReferenceString(Range) const
{
    return {};
}

// --- AIDialog ------------------------------------------------------------------------------

AIDialog::AIDialog(const std::wstring& name)
{
    setTag(DataItemType::AI_DIALOG, dataItemTagSet(DataItemType::AI_DIALOG));
    const std::shared_ptr<Project> project = Project::getActiveProject();
    // The null project stands in when no project is active. The project must be set before the
    // documents are made, because they receive it through getProject().
    DataItem::setProject(project ? project : NullProject::getShPtr());
    setMemoableName(name);
    m_dialogText = std::make_shared<AIDialogText>(getProject());
    m_original = std::make_shared<AIDialogOriginal>(getProject());
    makePrompt();
}

AIDialog::AIDialog(const std::wstring& name, const std::shared_ptr<Text>& text, const Range& range)
{
    setTag(DataItemType::AI_DIALOG, dataItemTagSet(DataItemType::AI_DIALOG));
    DataItem::setProject(text->getProject());
    setMemoableName(name);
    m_dialogText = std::make_shared<AIDialogText>(getProject());
    // The same adjustment is applied in buildOriginalPreviewPlainContent, which keeps preview and
    // copied original over the same characters; change both together.
    const Range adjusted = adjustRangeToPersons(text, range);
    m_original = std::make_shared<AIDialogOriginal>(text->getName(), getProject(), text, adjusted);
    makePrompt();
}

void AIDialog::makePrompt()
{
    // Each dialog registers its own prompt project here, and the destructor is the counterpart
    // that removes it again.
    const std::shared_ptr<Project> promptProject = ProjectRegistry::create();
    promptProject->setProjectType(ProjectType::AIDIALOG_PROMPT);
    m_userPrompt = std::make_shared<AIDialogPrompt>(promptProject);
}

AIDialog::~AIDialog()
{
    if (m_userPrompt) {
        const std::shared_ptr<Project> promptProject = m_userPrompt->getProject();
        if (promptProject && promptProject != NullProject::getShPtr()) {
            // The last reference to a dialog may go on a worker (with a snapshot it wrote).
            ProjectRegistry::removeOnMainThread(promptProject);
        }
    }
}

void AIDialog::setName(const std::wstring& name)
{
    if (name == getName()) {
        return;
    }
    // Stored before the signal goes out, so listeners already read the new name. The constructors
    // call setMemoableName directly and thus send nothing.
    setMemoableName(name);
    AIDialogRegistry::actions.notify(AIDialogAction::MODIFIED,
                                     AIDialogActionData{AIDialogRegistry::getItem(this)});
}

void AIDialog::setSpeakerName(const std::wstring& name)
{
    if (name != m_userName) {
        m_userName = name;
    }
}

std::vector<std::shared_ptr<Text>> AIDialog::getTexts() const
{
    return {m_original, m_dialogText};
}

std::shared_ptr<Document> AIDialog::findInternalDocumentById(int id) const
{
    for (const std::shared_ptr<Document>& document :
         {std::static_pointer_cast<Document>(m_original),
          std::static_pointer_cast<Document>(m_dialogText),
          std::static_pointer_cast<Document>(m_userPrompt)}) {
        if (document && document->getId() == id) {
            return document;
        }
    }
    return nullptr;
}

void AIDialog::updateDialogReferences(const std::shared_ptr<AIDialog>& self)
{
    // All three documents must exist, as there is no null check here. Call this again after
    // setOriginal or setDialogText, since a replacement document does not get its link there.
    m_original->setDialogReference(self);
    m_dialogText->setDialogReference(self);
    m_userPrompt->setDialogReference(self);
}

void AIDialog::setLLMsToUse(const std::list<std::shared_ptr<LLM>>& llms)
{
    m_llmsToUse.clear();
    // Replaces the earlier selection and keeps the order and any duplicates; the entries must not
    // be null.
    for (const auto& llm : llms) {
        m_llmsToUse.push_back(llm->id);
    }
}

bool AIDialog::isLLM(const std::wstring& name) const
{
    if (!m_dialogText) {
        return false;
    }
    // Converted once up front, because the AI meta information keeps its name as a byte string.
    const std::string wanted = Converter::q7str2str(name);
    for (const auto& range : PassageRegistry::getMetaInfoRanges(m_dialogText)) {
        const auto& info = range->getMetaInfo();
        if (info && info->getTagValue() == MetaInfoType::AI_META_INFO) {
            const auto* ai = dynamic_cast<const AIMetaInfo*>(info.get());
            if (ai && ai->getName() == wanted) {
                return true;
            }
        }
    }
    return false;
}

void AIDialog::setProject(const std::shared_ptr<Project>& project)
{
    // The prompt is left out on purpose: the destructor removes whatever project the prompt is in,
    // so moving it along would take the dialog's whole project with it.
    DataItem::setProject(project);
    if (m_dialogText) {
        m_dialogText->setProject(project);
    }
    if (m_original) {
        m_original->setProject(project);
    }
}

int AIDialog::hashCode() const
{
    // UTF-8 bytes, so that the hash does not depend on the locale's 8-bit code page.
    HashCode hash;
    hash.add(Converter::q7str2str(getName()));
    // A missing original counts as 0. The conversation does not enter the hash, but a new name or
    // service id changes it.
    hash.add(m_original ? m_original->hashCode() : 0);
    hash.add(m_dlgId);
    return hash.getHashCode();
}

std::wstring AIDialog::toString() const
{
    return L"AIDialog:\t" + getName() + L"\n" + L"Original:\t" +
           (m_original ? m_original->toString() : std::wstring()) + L"Dialog:\t" +
           (m_dialogText ? m_dialogText->toString() : std::wstring());
}

Range AIDialog::adjustRangeToPersons(const std::shared_ptr<Text>& text, const Range& range)
{
    const std::wstring& content = text->getContent();
    const int length = static_cast<int>(content.size());
    int start = range.getStart();
    int rangeLength = range.getLength();
    // A mark at the start is taken in even by an empty range, whose length becomes 1; the start
    // itself never moves.
    if (start >= 0 && start < length && content[start] == PERSON_CHAR) {
        rangeLength = std::max(rangeLength, 1);
    }
    const int end = start + rangeLength;
    // Looks at the character just behind the range and, if it is a mark, gives up the last
    // character before it. With start 4, length 6 and a mark at 10, the length becomes 5 and the
    // range ends before index 9.
    if (rangeLength > 0 && end >= 0 && end < length && content[end] == PERSON_CHAR) {
        --rangeLength;
    }
    return Range(start, rangeLength);
}

std::wstring AIDialog::buildOriginalPreviewPlainContent(const std::shared_ptr<Text>& text,
                                                        const Range& range)
{
    if (!text || range.getLength() <= 0) {
        return {};
    }
    // Adjusting can empty the range: one character directly before a mark shrinks to length 0, and
    // then both prefix and content come out empty.
    const Range adjusted = adjustRangeToPersons(text, range);
    std::wstring result = getOriginalPreviewPlainPrefix(text, adjusted);
    appendPlainContentWithoutPersonChars(result, text, adjusted);
    return result;
}

std::wstring AIDialog::getOriginalPreviewPlainPrefix(const std::shared_ptr<Text>& text,
                                                     const Range& range)
{
    if (!text || range.getLength() <= 0) {
        return {};
    }
    for (const auto& turn : personRangesIn(text, range)) {
        const int turnStart = turn->getRange().getStart();
        // True when the turn starts at or before the range. For a range starting at 10, a turn
        // from 4 gives "...", one from 10 gives no prefix, and one from 15 is passed over, which
        // leads to the "..." after the loop.
        if (std::max(turnStart, range.getStart()) == range.getStart()) {
            return turnStart < range.getStart() ? ELLIPSIS : std::wstring();
        }
    }
    return ELLIPSIS;
}

void AIDialog::appendPlainContentWithoutPersonChars(std::wstring& out,
                                                    const std::shared_ptr<Text>& text,
                                                    const Range& range)
{
    const std::wstring& content = text->getContent();
    // Clipping permits ranges beyond the text: -2 to 50 over ten characters reads indexes 0 to 9.
    // Text already in the output stays in front.
    const int from = std::max(range.getStart(), 0);
    const int to = std::min(range.getEnd(), static_cast<int>(content.size()));
    for (int i = from; i < to; ++i) {
        if (content[i] != PERSON_CHAR) {
            out += content[i];
        }
    }
}

// --- AIDialogRegistry --------------------------------------------------------------------------

std::shared_ptr<AIDialog> AIDialogRegistry::create(const std::wstring& name,
                                                   const std::shared_ptr<Project>& project,
                                                   int index, bool notify)
{
    auto dialog = std::make_shared<AIDialog>(name);
    enter(dialog, project, index, notify);
    return dialog;
}

void AIDialogRegistry::enter(const std::shared_ptr<AIDialog>& dialog,
                             const std::shared_ptr<Project>& project, int index, bool notify)
{
    // Project and back links are set before the insertion, so whoever meets the dialog through the
    // registry finds it complete. The constructor may have put it in the active project; this
    // moves it to the requested one.
    dialog->setProject(project);
    dialog->updateDialogReferences(dialog);
    insert(dialog, index, notify);
}

std::wstring AIDialogRegistry::testTitle(const std::wstring& title,
                                         const std::shared_ptr<Project>& project)
{
    const ItemList dialogs = getAllItems(project);
    std::wstring candidate = title;
    int counter = 0;
    bool clash = true;
    while (clash) {
        // The first pass tests the title itself. The number is always added to the original title:
        // with "Chat" and "Chat_1" taken, the result is "Chat_2". Nothing is reserved, so the
        // title is free only until another dialog takes it.
        clash = std::any_of(dialogs.begin(), dialogs.end(), [&candidate](const auto& dialog) {
            return dialog->getName() == candidate;
        });
        if (clash) {
            candidate = title + L"_" + std::to_wstring(++counter);
        }
    }
    return candidate;
}
