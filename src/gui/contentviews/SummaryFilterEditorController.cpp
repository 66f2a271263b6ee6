#include "gui/contentviews/SummaryFilterEditorController.h"

#include "commands/CommandRegistry.h"
#include "controllers/content/SummaryContentCollector.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Group.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/PassageType.h"
#include "data/Project.h"
#include "data/SubPassageOrder.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/draw/CursorManager.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/frame/StatusController.h"
#include "gui/player/MediaPlayer.h"
#include "settings/PreferenceManager.h"

namespace {

/// The undo context the editor opens while the user drags a passage handle.
constexpr int DRAG_CONTEXT = 6;
/// The active project's stack has no open undo context.
constexpr int NO_CONTEXT = -1;

struct SummarySelection {
    std::shared_ptr<Text> text;
    std::shared_ptr<Code> code;
    std::shared_ptr<Group> group;
    std::shared_ptr<AIDialog> dialog;
};

template <class T> std::shared_ptr<T> firstOf(const std::list<std::weak_ptr<T>>& items)
{
    return items.empty() ? nullptr : items.front().lock();
}

SummarySelection selectionOf(const SummaryFilterData& data)
{
    const FilterData& filter = data.filterData;
    return {firstOf(filter.getTexts()), firstOf(filter.getCodes()), firstOf(filter.getGroups()),
            firstOf(filter.getAIDialogs())};
}

/// Whether a passage of `document` belongs to text `text`: in it, in one of its memos, or in the
/// memo of a live comment in it.
bool liesInText(const Document* document, const Text& text)
{
    if (document == nullptr) {
        return false;
    }
    if (document == static_cast<const Document*>(&text) || text.hasMemo(document)) {
        return true;
    }
    const auto* memo = dynamic_cast<const Memo*>(document);
    const auto owner = memo != nullptr ? memo->getOwner().lock() : nullptr;
    const auto* comment = dynamic_cast<const Comment*>(owner.get());
    return comment != nullptr &&
           comment->getDocument().get() == static_cast<const Document*>(&text);
}

bool isCoding(const Passage* passage)
{
    return passage != nullptr && dynamic_cast<const Coding*>(passage) != nullptr;
}

wxString loadingText()
{
    return languagePrefs != nullptr ? languagePrefs->GetPref("LOADING_SELECTIVE_VIEW") : wxString();
}

}  // namespace

SummaryFilterEditorController::SummaryFilterEditorController()
{
    PassageRegistry::enregisterObserver(*this, true);
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*this), true);
}

SummaryFilterEditorController::~SummaryFilterEditorController()
{
    PassageRegistry::deregisterObserver(*this);
    CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
}

void SummaryFilterEditorController::setEditor(Editor* editor)
{
    m_editor = editor;
    if (editor != nullptr) {
        editor->connectEditorAction(EditorAction::ALL_MEMOS_HIDDEN,
                                    &SummaryFilterEditorController::onAllMemosHidden, this);
    }
}

void SummaryFilterEditorController::setSummaryFilter(SummaryFilter* filter)
{
    m_filter = filter;
    if (filter != nullptr) {
        filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                    &SummaryFilterEditorController::onFilterChange, this);
        filter->connectFilterAction(FilterAction::ACTIVATE,
                                    &SummaryFilterEditorController::onFilterActivate, this);
    }
}

SummaryFilterData SummaryFilterEditorController::currentData() const
{
    return m_filter != nullptr ? m_filter->getData() : SummaryFilterData();
}

SlotResult SummaryFilterEditorController::onFilterChange(FilterActionSlotData)
{
    if (m_player != nullptr) {
        m_player->clear();
    }
    if (m_editor != nullptr) {
        m_editor->forgetLocallyCreatedMemos();
    }
    buildEditorContent(false);
    if (m_editor != nullptr) {
        m_editor->updateShowMemos();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SummaryFilterEditorController::onFilterActivate(FilterActionSlotData)
{
    if (m_needsRebuild) {
        m_needsRebuild = false;
        buildEditorContent(true);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult SummaryFilterEditorController::onAllMemosHidden(EditorActionSlotData)
{
    buildEditorContent(true);
    return SlotResult::NEXT_SLOT;
}

void SummaryFilterEditorController::buildEditorContent(bool refresh)
{
    if (m_editor == nullptr) {
        return;
    }
    ++m_buildCount;
    CursorManager::getInstance()->busy(nullptr, this);
    struct Reset {
        void* owner;
        ~Reset() { CursorManager::getInstance()->reset(owner); }
    } reset{this};
    const SummaryFilterData data = currentData();
    const ScopedMainLock lock(nullptr);
    // An empty filter (the reset after a project was loaded) builds nothing worth announcing,
    // and leaves the status line to the message of the load.
    const wxString progress = data.filterData.empty() ? wxString() : loadingText();
    if (!progress.empty()) {
        StatusController::getInstance()->setStatusText(progress);
    }
    const SummaryContentCollector::Content content = SummaryContentCollector().collect(data);
    if (!refresh) {
        m_editor->clear();
    }
    std::vector<std::weak_ptr<Code>> codes;
    for (const auto& code : data.filterData.getCodes(false)) {
        codes.push_back(code);
    }
    m_editor->setSelectedCodes(codes);
    PassageRegistry::SubPassages pairs;
    for (const auto& passage : content.passages) {
        pairs.emplace_back(passage->getRange(), passage);
    }
    pairs = PassageRegistry::orderSubPassages(std::move(pairs), createSortOrder(data));
    for (const auto& [range, passage] : pairs) {
        if (range.getLength() > 0) {
            m_editor->addText(passage->getDocument(), range.getStart(), range.getLength(), refresh,
                              nullptr);
        }
    }
    if (!refresh) {
        m_editor->delayedRenderAll(true, progress);
    } else {
        m_editor->restoreMemosToBuffer();
        m_editor->flushBuffer(progress);
    }
}

std::list<std::shared_ptr<DataItem>>
SummaryFilterEditorController::createSortOrder(const SummaryFilterData& data)
{
    std::list<std::shared_ptr<Memoable>> left;
    for (const auto& item : data.filterData.getTextAndGroups()) {
        if (auto locked = item.lock()) {
            left.push_back(std::move(locked));
        }
    }
    return PassageOrder::createDisplayOrder(left, {}, Project::getActiveProject());
}

bool SummaryFilterEditorController::isPassageCodingRelevant(Passage* passage,
                                                            const SummaryFilterData& data)
{
    if (!data.showCodings || !isCoding(passage)) {
        return false;
    }
    const Document* document = passage->getDocument().get();
    const SummarySelection selected = selectionOf(data);
    if (selected.text) {
        return liesInText(document, *selected.text);
    }
    if (selected.code) {
        return static_cast<Coding*>(passage)->getCode() == selected.code;
    }
    if (selected.group) {
        for (const auto& text : selected.group->getTextContent()) {
            if (text && liesInText(document, *text)) {
                return true;
            }
        }
    }
    if (selected.dialog) {
        for (const std::shared_ptr<Text>& text :
             {std::static_pointer_cast<Text>(selected.dialog->getOriginal()),
              std::static_pointer_cast<Text>(selected.dialog->getDialogText())}) {
            if (text && liesInText(document, *text)) {
                return true;
            }
        }
    }
    return false;
}

bool SummaryFilterEditorController::isCommentInScope(Passage* passage,
                                                     const SummaryFilterData& data)
{
    const auto* comment = dynamic_cast<const Comment*>(passage);
    if (comment == nullptr) {
        return false;
    }
    const Document* document = comment->getDocument().get();
    const SummarySelection selected = selectionOf(data);
    if (selected.text && document == static_cast<const Document*>(selected.text.get())) {
        return true;
    }
    if (selected.code) {
        const auto active = Project::getActiveProject();
        const PassageType type = comment->TypedObject<PassageType>::getTagValue();
        if (active && selected.code == active->getMemoCode() && type == PassageType::COMMENT) {
            return true;
        }
        if (active && selected.code == active->getAIMemoCode() && type == PassageType::AI_COMMENT) {
            return true;
        }
        for (const auto& coding :
             PassageRegistry::getCodings(comment->getDocument(), selected.code)) {
            if (coding->getRange().intersects(comment->getRange())) {
                return true;
            }
        }
    }
    if (selected.group) {
        for (const auto& text : selected.group->getTextContent()) {
            if (document == static_cast<const Document*>(text.get())) {
                return true;
            }
        }
    }
    if (selected.dialog) {
        return document == static_cast<const Document*>(selected.dialog->getOriginal().get()) ||
               document == static_cast<const Document*>(selected.dialog->getDialogText().get());
    }
    return false;
}

bool SummaryFilterEditorController::isPassageMemoRelevant(Passage* passage,
                                                          const SummaryFilterData& data)
{
    return data.showMemos && isCommentInScope(passage, data);
}

bool SummaryFilterEditorController::updateNeedsRebuild(PassageEvent event,
                                                       const SummaryFilterData& data)
{
    const int bits = static_cast<int>(event.getProperty());
    if ((bits & static_cast<int>(PassageEvent::Property::MEMOS)) != 0) {
        return (data.showMemos || data.showCodings) && isCommentInScope(event.getPassage(), data);
    }
    if ((bits & static_cast<int>(PassageEvent::Property::RANGE)) != 0) {
        if (data.showMemos && isCommentInScope(event.getPassage(), data)) {
            return true;
        }
        return isPassageCodingRelevant(event.getPassage(), data);
    }
    return false;
}

bool SummaryFilterEditorController::isRelevant(Passage* passage) const
{
    const SummaryFilterData data = currentData();
    return isPassageMemoRelevant(passage, data) || isPassageCodingRelevant(passage, data);
}

void SummaryFilterEditorController::afterInsertPassage(Passage* passage)
{
    if (isRelevant(passage)) {
        m_needsRebuild = true;
    }
}

void SummaryFilterEditorController::beforeUpdatePassage(PassageEvent event)
{
    if (!updateNeedsRebuild(event, currentData())) {
        return;
    }
    const int bits = static_cast<int>(event.getProperty());
    if ((bits & static_cast<int>(PassageEvent::Property::MEMOS)) != 0) {
        m_needsRebuild = true;
    } else if ((bits & static_cast<int>(PassageEvent::Property::RANGE)) != 0) {
        m_updatingPassage = event.getPassage();
        m_rangeBeforeUpdate = event.getPassage()->getRange();
    }
}

void SummaryFilterEditorController::afterUpdatePassage(PassageEvent event)
{
    if (m_updatingPassage == nullptr || event.getPassage() != m_updatingPassage) {
        return;
    }
    if (CommandRegistry::getContext(Project::getActiveProject()) == DRAG_CONTEXT &&
        m_updatingPassage->getLength() > m_rangeBeforeUpdate.getLength()) {
        m_needsRebuild = true;
    }
    m_updatingPassage = nullptr;
    m_rangeBeforeUpdate = Range::NULL_RANGE;
}

void SummaryFilterEditorController::beforeDeletePassage(Passage* passage)
{
    if (isRelevant(passage)) {
        m_pendingDeletion = passage;
    }
}

void SummaryFilterEditorController::afterDeletePassage(void*)
{
    if (m_pendingDeletion != nullptr) {
        m_pendingDeletion = nullptr;
        m_needsRebuild = true;
    }
}

void SummaryFilterEditorController::onCommandEvent(CommandEvent* event)
{
    if (event == nullptr) {
        return;
    }
    const CommandEventType type = event->getEventType();
    const bool outsideContext =
        CommandRegistry::getContext(Project::getActiveProject()) == NO_CONTEXT;
    // An undo or redo changes the content as a command does.
    const bool done = type == CommandEventType::AFTER_EXECUTE || type == CommandEventType::UNDONE ||
                      type == CommandEventType::REDONE;
    const bool trigger = (outsideContext && done) || type == CommandEventType::CONTEXT_END;
    if (trigger && m_needsRebuild && m_filter != nullptr && m_filter->isActive()) {
        m_needsRebuild = false;
        buildEditorContent(true);
    }
}
