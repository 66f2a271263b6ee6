/*
 * Turns the criteria of a selective filter into the text shown in one editor and keeps that text
 * in step with the project. A build runs from the filter data through SelectiveCollection::collect
 * and the ordering in PassageRegistry to the editor's addText. The observer methods for passages
 * and documents do not build; they set m_needsRebuild, which onCommandEvent or onFilterActivate
 * consumes later, so that many changes in one undo context cost one build. The before and after
 * methods work as pairs and hand over what they found through member pointers. The ranges that a
 * build left in the editor are also the input when the passages are turned into codings.
 */
#include "gui/views/SelectiveFilterEditorController.h"

#include "commands/CodeCommand.h"
#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/ContextCommand.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DataItemType.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/draw/CursorManager.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/player/MediaPlayer.h"
#include "gui/styles/Colours.h"
#include "gui/utils/GuiUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/utils.h>

namespace {

// Gives the open undo context of the active project. The callers read -1 as "no context open", and
// the same value comes back when there is no active project.
int activeContext()
{
    const auto project = Project::getActiveProject();
    return project ? CommandRegistry::getContext(project) : -1;
}

/// Resets the busy cursor of its owner however the build ends.
class BusyCursor {
public:
    // The owner pointer is the key under which the cursor is set busy and later reset, so both
    // calls must get the same one.
    explicit BusyCursor(void* owner) : m_owner(owner)
    {
        CursorManager::getInstance()->busy(nullptr, owner);
    }
    ~BusyCursor() { CursorManager::getInstance()->reset(m_owner); }
    // A copy would reset the cursor a second time for the same owner, possibly while the build
    // still runs.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    void* m_owner;
};

}  // namespace

SelectiveFilterEditorController::SelectiveFilterEditorController()
{
    DocumentRegistry::enregisterObserver(*this, true);
    PassageRegistry::enregisterObserver(*this, true);
    CommandRegistry::enregisterObserver(*this, true);
}

// The dialog has a top-level window as its parent, not the view, so it would stay behind if it
// were not destroyed here. The weak reference is null when that parent has already taken the
// dialog with it.
SelectiveFilterEditorController::~SelectiveFilterEditorController()
{
    if (m_codeEditDlg) {
        m_codeEditDlg->Destroy();
    }
    DocumentRegistry::deregisterObserver(*this);
    PassageRegistry::deregisterObserver(*this);
    CommandRegistry::deregisterObserver(*this);
}

void SelectiveFilterEditorController::setEditor(Editor* editor)
{
    m_editor = editor;
    if (editor != nullptr) {
        editor->connectEditorAction(EditorAction::ALL_MEMOS_HIDDEN,
                                    &SelectiveFilterEditorController::onAllMemosHidden, this);
    }
}

// Null just drops the filter; buildEditorContent and the observer methods then do nothing that
// needs one. The signals connected here lead to an immediate build, a postponed build and the
// coding command.
void SelectiveFilterEditorController::setFilter(SelectiveFilter* filter)
{
    m_filter = filter;
    if (filter == nullptr) {
        return;
    }
    filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                &SelectiveFilterEditorController::onFilterChange, this);
    filter->connectFilterAction(FilterAction::ACTIVATE,
                                &SelectiveFilterEditorController::onFilterActivate, this);
    filter->connectSelectiveFilterAction(SelectiveFilterAction::PASSAGES_AS_CODING,
                                         &SelectiveFilterEditorController::onPassagesAsCodings,
                                         this);
}

// Building.

std::list<std::shared_ptr<DataItem>>
SelectiveFilterEditorController::createSortOrder(const FilterData& data)
{
    return SelectiveCollection::createSortOrder(data);
}

// Puts the entries into the given order and appends them one by one. Both modes use the same
// addText calls, with `refresh` telling the editor where the text goes, so the finishing step
// below must match that flag.
void SelectiveFilterEditorController::setMultiContent(
    Editor* editor, PassageRegistry::SubPassages entries,
    const std::list<std::shared_ptr<DataItem>>& order, bool refresh)
{
    for (const auto& [range, passage] :
         PassageRegistry::orderSubPassages(std::move(entries), order)) {
        // An empty range has no text to show, so it would add nothing but an empty block.
        if (range.getLength() > 0) {
            editor->addText(passage->getDocument(), range.getStart(), range.getLength(), refresh,
                            nullptr);
        }
    }
    const wxString progress = languageStringOrKey("LOADING_SELECTIVE_VIEW");
    // Memos are restored before the flush, so that they are part of the buffered content that
    // replaces the old one. Without a buffer the blocks are rendered first and the memos are shown
    // afterwards.
    if (refresh) {
        editor->restoreMemosToBuffer();
        editor->flushBuffer(progress);
    } else {
        editor->renderAll(true, progress);
        editor->updateShowMemos();
    }
}

// Collects and writes the whole content anew; there is no partial update. Without criteria the
// editor is just cleared, and this does not count as a build. The lock and the busy cursor are
// scoped objects, so they end on each way out.
void SelectiveFilterEditorController::buildEditorContent(bool refresh)
{
    if (m_filter == nullptr || m_editor == nullptr) {
        return;
    }
    const FilterData data = m_filter->getFilterData();
    if (data.empty()) {
        m_editor->clear();
        return;
    }
    ++m_buildCount;
    ScopedMainLock lock(nullptr);
    BusyCursor cursor(this);
    // Read before the clear below, because the position refers to a document and an offset in it,
    // which can be looked up again in the new content.
    const DocPos caret = m_editor->getCaretPosition();
    if (!refresh) {
        m_editor->clear();
    }
    m_editor->setEditorStyle(EDITOR_STYLE);
    PassageRegistry::SubPassages entries =
        SelectiveCollection::collect(data, Project::getActiveProject());
    // Must come before the next statement, which moves the entries away; after that they could no
    // longer be asked whether they were empty.
    m_filter->setPassagesInFilter(!entries.empty());
    setMultiContent(m_editor, std::move(entries), createSortOrder(data), refresh);
    std::vector<std::weak_ptr<Code>> codes;
    // The editor gets weak references, so its selection does not keep a deleted code alive.
    for (const auto& code : SelectiveCollection::lockCodes(data)) {
        codes.push_back(code);
    }
    m_editor->setSelectedCodes(codes);
    // Comes after the content is written, since the caret can be placed only in a document that
    // the editor shows by then.
    m_editor->setCaretPositionAndScroll(caret.getPos(), caret.getDocument().get(), 9);
    GuiUtils::ReLayoutParent(m_filter, 3);
}

// Slots.

SlotResult SelectiveFilterEditorController::onFilterChange(FilterActionSlotData)
{
    // The player is cleared even when the build is postponed below, because what it holds belongs
    // to the old selection.
    if (m_mediaPlayer != nullptr) {
        m_mediaPlayer->clear();
    }
    if (m_editor != nullptr) {
        m_editor->forgetLocallyCreatedMemos();
    }
    // Inside an open undo context the model is still changing. The flag defers the build to the
    // CONTEXT_END event in onCommandEvent.
    if (activeContext() != -1) {
        m_needsRebuild = true;
        return SlotResult::NEXT_SLOT;
    }
    const FilterData data = m_filter->getFilterData();
    // Counts the texts and groups that still exist plus the codes that can be locked. One text and
    // one code make 2, so the content is refreshed in place; one code alone makes 1, so the editor
    // is cleared and written from scratch.
    std::size_t criteria = 0;
    for (const auto& item : data.getTextAndGroups()) {
        criteria += item.expired() ? 0 : 1;
    }
    criteria += SelectiveCollection::lockCodes(data).size();
    buildEditorContent(criteria >= 2);
    return SlotResult::NEXT_SLOT;
}

SlotResult SelectiveFilterEditorController::onFilterActivate(FilterActionSlotData)
{
    // Makes up for changes that came while the filter was inactive, when onCommandEvent leaves the
    // flag set.
    if (m_needsRebuild) {
        m_needsRebuild = false;
        buildEditorContent(true);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SelectiveFilterEditorController::onAllMemosHidden(EditorActionSlotData)
{
    buildEditorContent(true);
    return SlotResult::NEXT_SLOT;
}

// Staleness.

bool SelectiveFilterEditorController::isPassageRelevant(Passage* passage)
{
    // Codings are judged by the filter's criteria alone, so one that is not shown yet can count as
    // well. Comments count when they overlap a range on display in the same document. Any other
    // kind of passage is irrelevant.
    if (passage == nullptr || m_filter == nullptr) {
        return false;
    }
    if (const auto* coding = dynamic_cast<Coding*>(passage)) {
        return SelectiveCollection::isCodingRelevant(m_filter->peekFilterData(),
                                                     coding->getCode().get());
    }
    if (dynamic_cast<Comment*>(passage) != nullptr && m_editor != nullptr) {
        for (const DocRange& shown : m_editor->getData()) {
            if (shown.getDocument() == passage->getDocument() &&
                passage->intersects(shown.getRange())) {
                return true;
            }
        }
    }
    return false;
}

void SelectiveFilterEditorController::afterInsertPassage(Passage* passage)
{
    if (isPassageRelevant(passage)) {
        m_needsRebuild = true;
    }
}

void SelectiveFilterEditorController::beforeUpdatePassage(PassageEvent event)
{
    // A changed comment alters no range of the content, so a repaint is enough. For other passages
    // the property is tested as a bit mask, since one event can carry RANGE together with further
    // properties.
    Passage* passage = event.getPassage();
    if (dynamic_cast<Comment*>(passage) != nullptr) {
        if (m_editor != nullptr) {
            m_editor->Refresh();
        }
        return;
    }
    if ((static_cast<int>(event.getProperty()) & static_cast<int>(PassageEvent::Property::RANGE)) !=
            0 &&
        isPassageRelevant(passage)) {
        // The old range is copied here because afterUpdatePassage finds the passage already
        // changed and needs both lengths.
        m_updatingPassage = passage;
        m_rangeBeforeUpdate = passage->getRange();
    }
}

void SelectiveFilterEditorController::afterUpdatePassage(PassageEvent event)
{
    if (event.getPassage() == nullptr || event.getPassage() != m_updatingPassage) {
        return;
    }
    // Of the range changes, only growth at the end of a handle drag makes the content stale: from
    // length 10 to 14 it does, from 10 to 6 it does not. The shrunken passage thus stays as it is
    // shown until another build.
    if (activeContext() == DRAG_END_CONTEXT &&
        m_updatingPassage->getRange().getLength() > m_rangeBeforeUpdate.getLength()) {
        m_needsRebuild = true;
    }
    m_updatingPassage = nullptr;
    m_rangeBeforeUpdate = Range::NULL_RANGE;
}

void SelectiveFilterEditorController::beforeDeletePassage(Passage* passage)
{
    // Relevance has to be settled now: afterDeletePassage gets a bare void pointer and can no
    // longer ask for the type, code or range.
    if (isPassageRelevant(passage)) {
        m_pendingDeletion = passage;
    }
}

void SelectiveFilterEditorController::afterDeletePassage(void*)
{
    if (m_pendingDeletion != nullptr) {
        m_pendingDeletion = nullptr;
        m_needsRebuild = true;
    }
}

void SelectiveFilterEditorController::afterUpdateDocument(DocumentChangeEvent event)
{
    // Follows text typed into memos, which matters only when the filter contains one of the two
    // memo codes. The memo's owner must be a comment of the matching kind.
    if (event.getMode() != EditMode::INSERT || m_filter == nullptr) {
        return;
    }
    const FilterData data = m_filter->getFilterData();
    const bool memoCode = data.containsMemoCode();
    const bool aiMemoCode = data.containsAIMemoCode();
    if (!memoCode && !aiMemoCode) {
        return;
    }
    const auto* memo = dynamic_cast<Memo*>(event.getDocument());
    const auto owner = memo != nullptr ? memo->getOwner().lock() : nullptr;
    if (!owner) {
        return;
    }
    const DataItemType type = owner->TypedObject<DataItemType>::getTagValue();
    const bool matches = (type == DataItemType::COMMENT && memoCode) ||
                         (type == DataItemType::AI_COMMENT && aiMemoCode);
    const Range range = event.getRange();
    // Holds only for an insertion that reaches the end of the memo. In a memo that is now 45 long,
    // 5 characters inserted at 40 qualify, while 5 inserted at 10 do not.
    if (matches && range.getStart() + range.getLength() == memo->getContentLength()) {
        m_needsRebuild = true;
    }
}

void SelectiveFilterEditorController::onCommandEvent(CommandEvent* event)
{
    // A single command triggers after its execution, but not while a context is open; there the
    // end of the context triggers once for all its commands.
    const bool trigger =
        (event->getEventType() == CommandEventType::AFTER_EXECUTE && activeContext() == -1) ||
        event->getEventType() == CommandEventType::CONTEXT_END;
    if (trigger && m_needsRebuild && m_filter != nullptr && m_filter->isActive()) {
        // Cleared before the build, so that a change reported during the build is kept for the
        // next trigger.
        m_needsRebuild = false;
        buildEditorContent(true);
    }
}

// Passages as codings.

SlotResult SelectiveFilterEditorController::onPassagesAsCodings(SelectiveFilterActionSlotData)
{
    const auto project = Project::getActiveProject();
    if (!project || m_editor == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // Made on first use and then reused; the weak reference is null again if the dialog was
    // destroyed in between, and a new one is made.
    if (!m_codeEditDlg) {
        m_codeEditDlg =
            new CodeEditDlg(CODE_DEFAULT_CLR, Q7DialogBase::resolveDialogParent(m_filter));
    }
    m_codeEditDlg->setPosition(wxGetMousePosition(), false);
    const auto root = project->getRootCode();
    const std::wstring name =
        CodeRegistry::testTitle(languageStringOrKey("UNNAMED_CODE").ToStdWstring(), root);
    std::shared_ptr<Code> code;
    {
        ScopedMainLock lock(nullptr);
        // The start command is the head of the undo step: each later command is bundled with it,
        // and undoing it takes back the code, the memo and the codings together.
        const auto start = ContextCommand::createStartCommand(PASSAGES_AS_CODINGS_CONTEXT, project);
        start->execute();
        // With the preference set, the new code's position is the number of the root's children,
        // so with 4 of them it gets index 4, behind the last. Without preferences the command
        // chooses the position.
        const bool bottom = mainPrefs != nullptr &&
                            wxAtoi(mainPrefs->GetPref(PREFID_CODEMANAGER_INSERT_BOTTOM)) != 0;
        const auto create = bottom ? CodeCommand::createNewCodeCommand(
                                         name, root, static_cast<int>(root->getChildren().size()))
                                   : CodeCommand::createNewCodeCommand(name, root);
        create->execute();
        start->bundleWith(create.get());
        // The command does not hand out its code, so the registry is asked for the most recent one
        // at once. If there is none, the memo and codings are left out, but the context is still
        // closed below.
        code = CodeRegistry::getRecent();
        if (code) {
            const auto memo = DocumentCommand::createNewMemoCommand(code, -1);
            start->bundleWith(memo.get());
            memo->execute();
            // The new codings may mark the content stale, but the open context holds back the
            // rebuild in onCommandEvent, so the list walked here is not replaced during the loop.
            for (const DocRange& shown : m_editor->getData()) {
                if (!shown.getDocument()) {
                    continue;
                }
                CommandChain chain(start.get());
                std::shared_ptr<Coding> made;
                PassageCommand::chainNewCoding(chain, shown.getDocument(), shown.getRange(), code,
                                               made);
                chain.execute();
            }
        }
        // Runs even when no code was made, because an unclosed context would keep activeContext()
        // from returning to -1 and postpone later builds.
        const auto end = ContextCommand::createEndCommand(PASSAGES_AS_CODINGS_CONTEXT, project);
        end->execute();
        start->bundleWith(end.get());
    }
    // Shown after the block above has released the main lock, so the user can work in the dialog.
    if (code) {
        m_codeEditDlg->setCode(code);
        m_codeEditDlg->Show(true);
    }
    return SlotResult::NEXT_SLOT;
}
