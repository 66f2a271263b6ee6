/*
 * Shows the passages behind one table cell in a pin and keeps them current. The pin has its own
 * table data, calculated from the cell's filter; a change there reaches onDataChange, which queues
 * a rebuild, and buildContent refills the editor if it would show something else. A command
 * context suspends this: data and rebuilds pause at its start, and one forced rebuild follows at
 * its end. Registry events refresh the header or, before an item tied to the cell is deleted,
 * close the pin. Pins are made through create(), which adds the setup and registrations that the
 * constructor leaves out.
 */
#include "gui/pinboard/TableSelectionPin.h"

#include "calculation/FrequenceAbsoluteData.h"
#include "calculation/TableData.h"
#include "calculation/TableDataFactory.h"
#include "commands/CommandRegistry.h"
#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Comment.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/SubPassageOrder.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "gui/editorwindow/Editor.h"
#include "gui/pinboard/PinEntityFactory.h"

#include <utility>

namespace {

constexpr Theme CELL_HEADER_THEME = 41;
constexpr Theme CELL_PIN_THEME = 32;
constexpr int RESULT_LIST_STYLE = 5932;
constexpr int FREQUENCY_BASED = 1;

}  // namespace

TableSelectionPin* TableSelectionPin::create(wxWindow* parent, const TableCell& cell)
{
    auto* pin = new TableSelectionPin(parent, cell);
    // Runs after the constructor, so that virtual calls made by init() reach the overrides of this
    // class, which they would not do during base construction.
    pin->init(PinEntityFactory::createTableSelectionPinEntity(cell, CELL_HEADER_THEME));
    pin->applyTheme(CELL_PIN_THEME);
    DocumentRegistry::enregisterObserver(static_cast<DocumentRegistryObserver&>(*pin), true);
    CodeRegistry::enregisterObserver(static_cast<CodeRegistryObserver&>(*pin), true);
    GroupRegistry::enregisterObserver(static_cast<GroupRegistryObserver&>(*pin), true);
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*pin), true);
    const Subscription active = Subscription::forActive(true);
    AIDialogRegistry::actions.connect(AIDialogAction::MODIFIED,
                                      &TableSelectionPin::afterAIDialogModified, pin, active);
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &TableSelectionPin::beforeAIDialogDelete, pin, active);
    // Tells the destructor that there are registrations to undo; a pin destroyed before this point
    // skips them.
    pin->m_registered = true;
    return pin;
}

TableSelectionPin::TableSelectionPin(wxWindow* parent, const TableCell& cell)
    : Pin(parent, Pinable(cell)), m_tableData(TableDataFactory::create(cell.getCalculation()))
{
    if (m_tableData->getCalculationType() == FREQUENCY_BASED) {
        // The type number alone does not settle the class, so the cast is tested too before the
        // switch is set.
        if (auto* frequencies = dynamic_cast<FrequenceAbsoluteData*>(m_tableData.get())) {
            frequencies->setUpdateAfterPassageRangeUpdate(true);
        }
    }
    m_tableData->setAggregationByCodes(cell.getFilter().isAggregationByCodes());
    // The first calculation runs before the signal is connected, so it cannot trigger
    // onDataChange. The data is made active last, when the slot is in place.
    m_tableData->calculateCells(cell.getFilter());
    m_tableData->connectRelationalDataAction(RelationalDataAction::CHANGED,
                                             &TableSelectionPin::onDataChange, this);
    m_tableData->setActive(true);
}

TableSelectionPin::~TableSelectionPin()
{
    m_tableData->disconnect(RelationalDataAction::CHANGED, &TableSelectionPin::onDataChange, this);
    if (m_registered) {
        DocumentRegistry::deregisterObserver(static_cast<DocumentRegistryObserver&>(*this));
        CodeRegistry::deregisterObserver(static_cast<CodeRegistryObserver&>(*this));
        GroupRegistry::deregisterObserver(static_cast<GroupRegistryObserver&>(*this));
        CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
        AIDialogRegistry::actions.disconnect(AIDialogAction::MODIFIED,
                                             &TableSelectionPin::afterAIDialogModified, this);
        AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                             &TableSelectionPin::beforeAIDialogDelete, this);
    }
}

void TableSelectionPin::createComponents(PaintedSizer* header)
{
    // The base part comes first, because the style is then set on the editor that getEditor()
    // returns.
    Pin::createComponents(header);
    getEditor()->setEditorStyle(RESULT_LIST_STYLE);
}

// Decides what the editor shows: with a filter the memos of that type on the passages, with
// nullopt the passages themselves. A filter results only if the column's code is one of the
// project's two memo codes, compared by identity; without an active project or a column code there
// is none.
std::optional<TypeFilter<Memo>> TableSelectionPin::memoColumnFilter() const
{
    const std::shared_ptr<Project> project = Project::getActiveProject();
    const std::shared_ptr<Code> column =
        cell().getColItem() ? cell().getColItem()->getCode() : std::shared_ptr<Code>();
    if (!project || !column) {
        return std::nullopt;
    }
    if (column == project->getMemoCode()) {
        return TypeFilter<Memo>::exact(DataItemType::MEMO);
    }
    if (column == project->getAIMemoCode()) {
        return TypeFilter<Memo>::exact(DataItemType::AI_IMPULS);
    }
    return std::nullopt;
}

std::vector<TableSelectionPin::ShownPassage>
TableSelectionPin::describe(const std::list<std::shared_ptr<Passage>>& passages,
                            const std::optional<TypeFilter<Memo>>& memos)
{
    std::vector<ShownPassage> shown;
    shown.reserve(passages.size());
    for (const std::shared_ptr<Passage>& passage : passages) {
        // A length of -1 marks a passage without a document. The raw pointers kept in the entry
        // serve as identities: showsAlready compares them and does not follow them.
        ShownPassage entry{passage.get(), passage->getRange(), -1, {}};
        if (const auto& document = passage->getDocument()) {
            entry.documentLength = document->getContentLength();
        }
        if (memos) {
            if (const auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
                for (const std::shared_ptr<Memo>& memo : comment->getMemos(*memos)) {
                    entry.memos.push_back(memo.get());
                }
            }
        }
        shown.push_back(std::move(entry));
    }
    return shown;
}

// Compares position by position, so a new order counts as a difference too. A passage that went
// from 10-20 to 11-21 while its document grew from 100 to 101 counts as followed; the same move
// with the length still at 100 does not, and the editor is filled again.
bool TableSelectionPin::showsAlready(const std::vector<ShownPassage>& wanted) const
{
    // Before the first build two empty lists would look equal, so that build is not skipped.
    if (m_buildCount == 0 || wanted.size() != m_shown.size()) {
        return false;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const ShownPassage& now = wanted[i];
        const ShownPassage& before = m_shown[i];
        // Typing moves the ranges and changes the document's length, and the editor's blocks
        // follow the text themselves; a range that moved while its text kept its length was
        // changed in place, which the blocks do not follow.
        const bool rangeFollowed =
            now.range == before.range || now.documentLength != before.documentLength;
        if (now.passage != before.passage || now.memos != before.memos || !rangeFollowed) {
            return false;
        }
    }
    return true;
}

void TableSelectionPin::buildContent()
{
    // Leaving here keeps m_rebuildPending and m_forceRebuild as they are, so a request that falls
    // into a context is still open when CONTEXT_END calls this again.
    if (m_inContext || m_closing) {
        return;
    }
    // Cleared before the work: a call still waiting in the queue then finds nothing to do, and
    // later changes can queue a new one.
    m_rebuildPending = false;
    const bool forced = std::exchange(m_forceRebuild, false);
    Editor* editor = getEditor();
    const std::shared_ptr<Code> column =
        cell().getColItem() ? cell().getColItem()->getCode() : std::shared_ptr<Code>();
    const int columnIndex = m_tableData->getCalculation() == Calculation::INTERSECTION ? 1 : 0;
    const auto passages = m_tableData->getPassages(columnIndex, 0);
    const std::optional<TypeFilter<Memo>> memos = memoColumnFilter();
    // The editor is filled again only when it would show something else.
    std::vector<ShownPassage> shown = describe(passages, memos);
    const bool unchanged = !forced && showsAlready(shown);
    // Taken over even when the editor stays as it is, so the next comparison starts from the
    // latest ranges and lengths. If 100 were kept after typing made the length 101, a later
    // in-place move at 101 would pass for typing and be missed.
    m_shown = std::move(shown);
    if (unchanged) {
        return;
    }
    // Read before clear() empties the editor, and given back after the new content is in.
    const Editor::ScrollPos position = editor->getScrollPos();
    editor->clear();
    PassageRegistry::SubPassages subPassages;
    if (memos) {
        subPassages = asMemoSubPassages(passages, *memos);
    } else {
        for (const std::shared_ptr<Passage>& passage : passages) {
            subPassages.emplace_back(passage->getRange(), passage);
        }
    }
    setContentToEditor(std::move(subPassages), createSortOrder(cell()));
    std::vector<std::weak_ptr<Code>> codes;
    if (column) {
        codes.push_back(column);
    }
    if (cell().getRowItem() && cell().getRowItem()->getCode()) {
        codes.push_back(cell().getRowItem()->getCode());
    }
    editor->setSelectedCodes(codes);
    editor->scrollToCaret(position, 1);
    ++m_buildCount;
}

PassageRegistry::SubPassages
TableSelectionPin::asMemoSubPassages(const std::list<std::shared_ptr<Passage>>& passages,
                                     const TypeFilter<Memo>& filter)
{
    PassageRegistry::SubPassages result;
    for (const std::shared_ptr<Passage>& passage : passages) {
        const auto comment = std::dynamic_pointer_cast<Comment>(passage);
        // A passage that is no comment has no memos to offer and drops out, as does a comment
        // without a memo that passes the filter.
        if (!comment) {
            continue;
        }
        for (const std::shared_ptr<Memo>& memo : comment->getMemos(filter)) {
            // A memo is shown whole, as a passage of its own: with a content length of 40 the
            // range is 0 to 40, and the memo itself is the document.
            const Range whole(0, memo->getContentLength());
            result.emplace_back(whole, std::make_shared<DocRange>(memo, whole));
        }
    }
    return result;
}

std::list<std::shared_ptr<DataItem>> TableSelectionPin::createSortOrder(const TableCell& cell)
{
    // Holds at most the row's item, and stays empty when the cell has no row item or that has no
    // item behind it.
    std::list<std::shared_ptr<Memoable>> left;
    if (cell.getRowItem()) {
        if (std::shared_ptr<Memoable> item = cell.getRowItem()->getItem()) {
            left.push_back(std::move(item));
        }
    }
    return PassageOrder::createDisplayOrder(left, {}, Project::getActiveProject());
}

void TableSelectionPin::setContentToEditor(PassageRegistry::SubPassages subPassages,
                                           std::list<std::shared_ptr<DataItem>> order)
{
    Editor* editor = getEditor();
    for (const auto& [range, passage] :
         PassageRegistry::orderSubPassages(std::move(subPassages), std::move(order))) {
        // Empty ranges, such as the 0 to 0 of a memo without content, add nothing to the editor.
        if (range.getLength() > 0) {
            editor->addText(passage->getDocument(), range.getStart(), range.getLength(), false,
                            nullptr);
        }
    }
    editor->renderAll(true, wxString());
    editor->updateShowMemos();
}

void TableSelectionPin::scheduleRebuild()
{
    // Typing changes a passage's range with every key; one rebuild per turn of the event loop
    // keeps the pin current without redoing the editor per change.
    if (m_rebuildPending) {
        return;
    }
    m_rebuildPending = true;
    // The pin's own queue: requests still waiting when the pin is destroyed go with it.
    CallAfter([this] {
        // A rebuild that ran meanwhile (the end of a command context) took the request.
        if (m_rebuildPending) {
            buildContent();
        }
    });
}

SlotResult TableSelectionPin::onDataChange(RelationalDataActionSlotData)
{
    scheduleRebuild();
    return SlotResult::NEXT_SLOT;
}

void TableSelectionPin::close()
{
    // Set first, so that a rebuild still waiting in the queue returns from buildContent without
    // touching the editor. The data is switched off before the base closes the pin.
    m_closing = true;
    m_tableData->setActive(false);
    Pin::close();
}

bool TableSelectionPin::isAssociated(const std::shared_ptr<AIDialog>& dialog) const
{
    // A null dialog gives false before it is used, and a dialog of a project other than the active
    // one does not count.
    return dialog && dialog->getProject() == Project::getActiveProject() &&
           cell().isAssociatedWith(dialog);
}

void TableSelectionPin::afterUpdateCode(Code*, Code::Property property)
{
    if (property == Code::COLOUR || property == Code::NAME) {
        refreshHeader();
    }
}

void TableSelectionPin::beforeDeleteCode(Code* code)
{
    if (cell().isAssociatedWith(code)) {
        close();
    }
}

void TableSelectionPin::afterUpdateDocument(DocumentChangeEvent event)
{
    const auto* text = dynamic_cast<const Text*>(event.getDocument());
    // Other document changes leave the header alone; the pin's content follows through m_tableData
    // and onDataChange.
    if (event.getProperty() == DocumentProperty::TITLE && text != nullptr &&
        cell().isAssociatedWith(text)) {
        refreshHeader();
    }
}

void TableSelectionPin::beforeDeleteDocument(Document* document)
{
    const auto* text = dynamic_cast<const Text*>(document);
    if (text != nullptr && cell().isAssociatedWith(text)) {
        close();
    }
}

void TableSelectionPin::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    const auto locked = group.lock();
    if (property == Group::NAME && locked && cell().isAssociatedWith(locked.get())) {
        refreshHeader();
    }
}

void TableSelectionPin::beforeDeleteGroup(std::weak_ptr<Group> group)
{
    const auto locked = group.lock();
    if (locked && cell().isAssociatedWith(locked.get())) {
        close();
    }
}

SlotResult TableSelectionPin::afterAIDialogModified(AIDialogActionData data)
{
    if (isAssociated(data.item)) {
        refreshHeader();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult TableSelectionPin::beforeAIDialogDelete(AIDialogActionData data)
{
    if (isAssociated(data.item)) {
        close();
    }
    return SlotResult::NEXT_SLOT;
}

void TableSelectionPin::onCommandEvent(CommandEvent* event)
{
    // Events with context -1 neither pause nor resume the pin.
    if (event->getContext() == -1) {
        return;
    }
    if (event->getEventType() == CommandEventType::CONTEXT_START) {
        // While this is set buildContent returns at once, so the changes within a context lead to
        // one rebuild at its end.
        m_inContext = true;
        m_tableData->setActive(false);
    } else if (event->getEventType() == CommandEventType::CONTEXT_END) {
        // Has to be reset before buildContent() is called below, or that call would return at
        // once.
        m_inContext = false;
        m_tableData->setActive(true);
        // The step may have edited a text and moved ranges in place at once.
        m_forceRebuild = true;
        // Called directly instead of queued; it also takes over a request still pending. Without
        // the force, a step that changed a length from 100 to 105 and moved a range from 10-20 to
        // 40-50 would pass for typing in showsAlready.
        buildContent();
    }
}
