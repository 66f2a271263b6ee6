// The text list panel: creating and removing texts and persons, menus, tool bars, pins and drag
// and drop.
#include "gui/managers/TextManager.h"

#include "commands/CommandBundle.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/PersonCommand.h"
#include "commands/StoppableWork.h"
#include "controllers/wiring/GlobalMode.h"
#include "data/DocumentRegistry.h"
#include "data/Memoable.h"
#include "data/Person.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dnd/DropTarget.h"
#include "gui/dnd/PanelDropIndicators.h"
#include "gui/dnd/TextManagerDropPositionFinder.h"
#include "gui/images/ImageResources.h"
#include "gui/managers/ManagerPins.h"
#include "gui/managers/ManagerScopeIds.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedOption.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/rows/PaintedPerson.h"
#include "gui/popups/Q7MenuPopup.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/LongWork.h"

#include <wx/filename.h>

namespace {

// Falls back to the key itself while `languagePrefs` is null, so menus and tool bars can be built
// without a loaded language.
wxString textOperationsText(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : key;
}

// Each tool bar gets its own clone, so changing the styles of one bar leaves the other bars and
// the template untouched.
Styles* textOperationsOwnCopy(const Styles* styles)
{
    Styles* copy = styles->clone();
    copy->setShared(false);
    return copy;
}

// The pointer form of `any_cast` yields null instead of throwing when the drag carries another
// type. A foreign payload and an item that died during the drag therefore both come back empty,
// and callers need just one check. The stored type must match exactly: a `weak_ptr<Text>` would
// not be found here.
std::shared_ptr<Memoable> draggedMemoable(const DropTarget* target)
{
    const auto* weak = boost::any_cast<std::weak_ptr<Memoable>>(&target->getInternalData());
    return weak != nullptr ? weak->lock() : nullptr;
}

}  // namespace

// Menus and tool bars.

void TextManager::useCreateMenuPopup()
{
    wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this);
    m_menuPopup = new Q7MenuPopup(top, this);
    m_menuPopup->addMenuItem(textOperationsText("IMPORT_TEXTS"), ImageResources::IMPORT_DARK,
                             MENU_IMPORT_TEXTS);
    m_menuPopup->addMenuItem(textOperationsText("NEW_TEXT"), ImageResources::TEXT_DARK,
                             MENU_NEW_TEXT);
    m_menuPopup->addMenuItem(textOperationsText("LOAD_MEDIA_FILE"), ImageResources::NOTE_DARK,
                             MENU_LOAD_MEDIA,
                             textOperationsText("LOAD_MEDIA_FILE_FOR_MANUAL_TRANSCRIPTION"));
    m_menuPopup->setTrigger(m_headButton, true, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT, wxDOWN);

    // This menu gets no trigger, unlike the head menu above; `openTextMenu` opens it for one
    // particular text. `onToolBarEvent` acts on its ids except the two exports, which it passes
    // on.
    m_textMenuPopup = new Q7MenuPopup(top, this);
    m_textMenuPopup->addMenuItem(textOperationsText("EDIT"), ImageResources::PENCIL_DARK, MENU_EDIT,
                                 textOperationsText("EDIT"));
    m_textMenuPopup->addMenuItem(textOperationsText("PERSON_NEW"), ImageResources::PLUS_DARK,
                                 MENU_NEW_PERSON, textOperationsText("PERSON_NEW"));
    m_textMenuPopup->addMenuItem(textOperationsText("COMMENT"), ImageResources::PIN_DARK,
                                 MENU_COMMENT, textOperationsText("TEXT_COMMENT"));
    m_textMenuPopup->addMenuItem(textOperationsText("EXPORT_TEXT_DOCX"),
                                 ImageResources::EXPORT_DARK, MENU_EXPORT_DOCX,
                                 textOperationsText("EXPORT_TEXT_DOCX"));
    m_textMenuPopup->addMenuItem(textOperationsText("EXPORT_TEXT_SRT"), ImageResources::EXPORT_DARK,
                                 MENU_EXPORT_SRT, textOperationsText("EXPORT_TEXT_SRT"));
    m_textMenuPopup->addSeparator(MENU_SEPARATOR);
    m_textMenuPopup->addMenuItem(textOperationsText("PERSONS_REMOVE"), ImageResources::ERASER_DARK,
                                 MENU_REMOVE_PERSONS, textOperationsText("PERSONS_REMOVE"));
    if (PaintedOption* remove =
            m_textMenuPopup->addMenuItem(textOperationsText("DELETE"), ImageResources::DELETE_RED,
                                         MENU_DELETE, textOperationsText("DELETE"))) {
        remove->setTheme(THEME_MENU_DELETE_OPTION);
    }
}

// Builds three bars once on the overlay panel: one with pin, new person and more, one with edit
// and delete, and one with the fusion button. All of them start disabled; a bar appears when it is
// enabled for the scope of a painted row, as `showFusionToolBarAt` does.
void TextManager::useCreateToolBars()
{
    m_toolBar = new PaintedToolBar(&m_canvas->getOverlayPanel(),
                                   textOperationsOwnCopy(m_toolBarStyles), m_toolBarButtonStyles);
    m_toolBar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    // The bars are kept in members and used again for one row after another, so none of them may
    // be disposed of after use.
    m_toolBar->setDisposable(false);
    m_toolBar->addToolBarButton(PIN_SCOPE_ID, ImageResources::PIN_WHITE,
                                textOperationsText("PINBOARD"), m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(NEW_PERSON_SCOPE_ID, ImageResources::PLUS_WHITE,
                                textOperationsText("PERSON_NEW"), m_toolBarButtonStyles);
    m_toolBar->addToolBarButton(MORE_SCOPE_ID, ImageResources::DOTS_WHITE, wxString(),
                                m_toolBarButtonStyles);
    m_toolBar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_toolBar);
    m_toolBar->setEnabled(false);

    m_personToolBar =
        new PaintedToolBar(&m_canvas->getOverlayPanel(), textOperationsOwnCopy(m_toolBarStyles),
                           m_toolBarButtonStyles);
    m_personToolBar->setImageSize(MANAGER_TOOLPOPUP_BUTTON_SIZE_BASE);
    m_personToolBar->setDisposable(false);
    m_personToolBar->addToolBarButton(EDIT_SCOPE_ID, ImageResources::PENCIL_WHITE,
                                      textOperationsText("EDIT"), m_toolBarButtonStyles);
    m_personToolBar->addToolBarButton(DELETE_SCOPE_ID, ImageResources::DELETE_WHITE,
                                      textOperationsText("DELETE"), m_toolBarButtonStyles);
    m_personToolBar->getButtonSizer()->setSharedStyles(m_toolBarSizerStyles);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_personToolBar);
    m_personToolBar->setEnabled(false);

    // The fusion button has its own registered styles with a z index, because changing
    // `m_toolBarButtonStyles` would also affect the buttons of the other two bars.
    Styles* fusionButtonStyles = addStyles(new Styles());
    fusionButtonStyles->setZIndex(1);
    m_fusionToolBar = new PaintedToolBar(
        &m_canvas->getOverlayPanel(), textOperationsOwnCopy(m_toolBarStyles), fusionButtonStyles);
    m_fusionToolBar->setDisposable(false);
    PaintedButton* fusion =
        m_fusionToolBar->addToolBarButton(FUSION_SCOPE_ID, textOperationsText("FUSION"),
                                          textOperationsText("FUSION"), THEME_DARK_ENTITY);
    // `onDropFinished` recognises a merge by a drop area with `FUSION_SCOPE_ID`, so a drag has to
    // be able to end on this button.
    fusion->getStyles()->setDropMoveAllowed(true);
    m_canvas->getOverlayPanel().getSizer()->addPanel(m_fusionToolBar);
    m_fusionToolBar->setEnabled(false);
    m_canvas->updateOverlay();
}

// Remembers the text's id before the menu opens: a menu event carries just the item id, and
// `onToolBarEvent` has to ask `getLastClickedText` which text is meant.
void TextManager::openTextMenu(const std::shared_ptr<Text>& text, const wxRect& buttonRect)
{
    if (!text) {
        return;
    }
    m_lastClickedTextId = text->getId();
    // The popup takes its best size first, because the right alignment to the button below depends
    // on the popup's width.
    m_textMenuPopup->SetSize(m_textMenuPopup->GetBestSize());
    m_textMenuPopup->Layout();
    // The state is set anew at every opening, since persons may have come or gone since the last
    // one. It mirrors the guard in `removePersons`.
    m_textMenuPopup->enableItem(MENU_REMOVE_PERSONS, PersonRegistry::hasPersons(text));
    m_textMenuPopup->open();
    m_textMenuPopup->alignTo(buttonRect, wxALIGN_RIGHT | wxALIGN_BOTTOM, wxDOWN);
}

// Runs the text menu's commands on the last clicked text. Skipping an event lets wxWidgets look
// for another handler, so ids not listed here, and every id while there is no such text, must be
// skipped to reach the handlers further up.
void TextManager::onToolBarEvent(wxCommandEvent& event)
{
    const auto text = getLastClickedText();
    if (!text) {
        event.Skip();
        return;
    }
    switch (event.GetId()) {
    case MENU_REMOVE_PERSONS:
        removePersons(text);
        break;
    case MENU_NEW_PERSON:
        newPerson(text);
        break;
    case MENU_DELETE:
        deleteText(text);
        break;
    case MENU_EDIT:
        editText(text);
        break;
    case MENU_COMMENT:
        addAsPin(text);
        break;
    default:
        event.Skip();
        break;
    }
}

// Texts.

std::shared_ptr<Text> TextManager::newText(bool select, bool showEditDlg, const wxString& mediaPath)
{
    // A text needs an active project; without one the method returns before any command is made,
    // so no undo step appears.
    const auto project = Project::getActiveProject();
    if (!project) {
        return nullptr;
    }
    // Just the unnamed title goes through `testTitle`. A media file gives its bare name, without
    // folder and extension: "talks/interview.mp3" becomes "interview".
    const std::wstring title = mediaPath.empty()
                                   ? DocumentRegistry::testTitle(
                                         textOperationsText("UNNAMED_TEXT").ToStdWstring(), project)
                                   : wxFileName(mediaPath).GetName().ToStdWstring();
    const auto first = DocumentCommand::createNewTextCommand(title, project);
    first->execute();
    // The command does not hand back its document, so the text is read as the registry's most
    // recent one. This has to happen directly after `execute`, before anything else can create a
    // document.
    const auto text = std::dynamic_pointer_cast<Text>(DocumentRegistry::getRecent());
    if (!text) {
        return nullptr;
    }
    // Everything that follows is bundled with `first`, so one undo takes back the text together
    // with its memo and media link. A separate `execute` here would split the step.
    first->executeAndBundleWith(DocumentCommand::createNewMemoCommand(text, -1));
    if (!mediaPath.empty()) {
        first->executeAndBundleWith(
            DocumentCommand::createSetMediaCommand(text, mediaPath.ToStdWstring()));
    }
    // The parameter hides the method of the same name, hence the explicit `this->`.
    if (select) {
        this->select(text);
    }
    // Two default persons are added just in transcription mode and with the preference switched
    // on. Passing `first` as the group keeps them in the undo step of the new text.
    if (GlobalModeHolder::get() == GlobalMode::TRANSCRIPTION && mainPrefs != nullptr &&
        mainPrefs->GetPrefBool(PREFID_PERSON_ON_ENTER)) {
        addPersons(first.get(), text, 2);
    }
    if (showEditDlg) {
        showTextEditDlg(text, wxDefaultPosition);
    }
    return text;
}

// Runs the deletion as a bundle on the text's project. Neither `data` nor `state` is changed here,
// so callers should not expect this method itself to tidy the rows or the selection.
void TextManager::deleteText(const std::shared_ptr<Text>& text)
{
    if (!text) {
        return;
    }
    CommandBundle bundle(20, text->getProject());
    bundle.addCommand(DocumentCommand::createDeleteDocumentCommand(text));
    bundle.executeCommands();
}

// The dialog's height on screen comes from `m_lastClickScope`, not from `text`. The two match when
// the call follows a click on that text's row.
void TextManager::editText(const std::shared_ptr<Text>& text)
{
    if (editDlg() == nullptr || !text) {
        return;
    }
    showTextEditDlg(text,
                    wxPoint(getEditDialogX(editDlg()), editDialogY(m_lastClickScope, editDlg())));
}

// Hides the dialog before giving it another text, so an open dialog does not switch its content in
// view and then jump to `at`. Without a dialog nothing happens.
void TextManager::showTextEditDlg(const std::shared_ptr<Text>& text, const wxPoint& at)
{
    TextEditDlg* dialog = getTextEditDlg();
    if (dialog == nullptr) {
        return;
    }
    dialog->Hide();
    dialog->setText(text);
    showEditDlg(at);
}

// Works like `showTextEditDlg` but names the dialog to show, because the overload without a dialog
// is the one used for texts.
void TextManager::showPersonEditDlg(const std::shared_ptr<Person>& person, const wxPoint& at)
{
    if (getPersonEditDlg() == nullptr) {
        return;
    }
    getPersonEditDlg()->Hide();
    getPersonEditDlg()->setPerson(person);
    showEditDlg(getPersonEditDlg(), at);
}

void TextManager::addAsPin(const std::shared_ptr<Text>& text)
{
    ManagerPins::addAsPin(text);
}

// Persons.

void TextManager::addPersons(Command* group, const std::shared_ptr<Text>& text, int n)
{
    // With `n` below 1, or without a text or group, nothing is created, announced or expanded.
    if (n < 1 || !text || group == nullptr) {
        return;
    }
    for (int i = 0; i < n; ++i) {
        // The name is asked for anew in each turn, after the previous person has been created.
        // With `n` = 2 the second call already finds the first new person in the registry, so
        // names must not be collected before the loop.
        const std::wstring name =
            PersonRegistry::getNewPersonName(text, textOperationsText("PERSON_NEW_NUMBERED"));
        group->executeAndBundleWith(PersonCommand::createNewPersonCommand(name, text));
    }
    // Announced once for the whole batch, when all `n` persons exist, so listeners do not react to
    // a half-filled text.
    notifyTextManagerAction(TextManagerAction::PERSONS_FILLED_UP);
    // The check keeps a text from being listed twice in `expandedTexts`. The layout is redone just
    // when `expandInLayout` reports a change.
    if (!isExpanded(text)) {
        state.expandedTexts.push_back(text);
        if (expandInLayout(text->getId(), true)) {
            relayoutDirty();
        }
    }
    updateExpandAllToggle();
}

void TextManager::addPersons(const std::shared_ptr<Text>& text, int n)
{
    if (!text) {
        return;
    }
    // There is no earlier command to join, so an `EmptyCommand` of the text's project serves as
    // the group that the persons are bundled with.
    const auto group = std::make_shared<EmptyCommand>(text->getProject());
    addPersons(group.get(), text, n);
}

void TextManager::newPerson(const std::shared_ptr<Text>& text)
{
    // Without the person dialog no person is created either, as the new person is meant to be
    // edited straight away.
    if (getPersonEditDlg() == nullptr || !text) {
        return;
    }
    const std::wstring name =
        PersonRegistry::getNewPersonName(text, textOperationsText("PERSON_NEW_NUMBERED"));
    PersonCommand::createNewPersonCommand(name, text)->execute();
    // Read directly after the command, for the same reason as the recent document in `newText`.
    const auto person = PersonRegistry::getRecent(text->getProject());
    if (person) {
        // Slots run synchronously, so they can fetch the person through `getAddedPerson` during
        // the announcement. A slot that needs the person later has to keep its own pointer,
        // because the field is emptied right after.
        state.addedPerson = person;
        notifyTextManagerAction(TextManagerAction::PERSON_ADDED);
        state.addedPerson.reset();
    }
    // The expansion is recorded before `updateModelAndLayout`, so that the refreshed list can
    // already show the new person's row below its text.
    if (!isExpanded(text)) {
        state.expandedTexts.push_back(text);
    }
    updateModelAndLayout();
    if (person) {
        showPersonEditDlg(person, wxPoint(getEditDialogX(getPersonEditDlg()),
                                          editDialogY(m_lastClickScope, getPersonEditDlg())));
    }
    Refresh();
}

// Returns early for a text without persons, which avoids an undo step that changes nothing.
void TextManager::removePersons(const std::shared_ptr<Text>& text)
{
    if (!text || !PersonRegistry::hasPersons(text)) {
        return;
    }
    runStoppableWork(text->getProject(), languageString("PERSONS_CHANGE_RUNNING"),
                     [&](LongWork& work) {
                         const auto head = std::make_shared<EmptyCommand>(text->getProject());
                         // The head runs before the loop, so that every chain below attaches to a
                         // command that has already been executed. All deletions hang on this one
                         // head and are undone together.
                         head->execute();
                         // This is a copy of the list, so deleting persons in the loop does not
                         // disturb the iteration or the total shown as progress.
                         const auto persons = PersonRegistry::getPersons(text);
                         int done = 0;
                         for (const auto& person : persons) {
                             // Shows how many persons are finished, not which one is in work: with
                             // three persons the values are 0, 1 and 2 of 3.
                             work.showProgress(done++, static_cast<int>(persons.size()));
                             // Each person gets its own chain, executed within the turn, so one
                             // person's deletion is complete before the next one is put together.
                             CommandChain chain(head.get());
                             PersonCommand::chainDeletePerson(chain, person, text);
                             chain.execute();
                         }
                     });
}

// Drag and drop.

void TextManager::useCreateDropTarget()
{
    // Accepts drags from this panel's own source with a `weak_ptr<Memoable>` payload. That type
    // must stay the same as the one `draggedMemoable` casts to, or accepted drags would do
    // nothing.
    m_dropTarget = new DropTarget(m_canvas, new TextManagerDropPositionFinder(m_canvas));
    m_dropTarget->addAllowedDropSource(getDropSourceId());
    m_dropTarget->addAllowedInternalDropData<std::weak_ptr<Memoable>>();
    m_dropTarget->setDropIndicator(new TextManagerDropIndicator(m_canvas));
    m_dropTarget->setAutoScrollBar(m_canvasPanel->getVScrollBar());
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DATA_ACCEPTED,
                                          &TextManager::onInternalDataAccepted, this);
    m_dropTarget->connectDropTargetAction(DropTargetAction::INTERNAL_DROP_FINISHED,
                                          &TextManager::onDropFinished, this);
    m_dropTarget->connectDropTargetAction(DropTargetAction::LEFT, &TextManager::onDropTargetLeft,
                                          this);
    // From here on the canvas window owns the drop target, as wxWidgets defines it; `m_dropTarget`
    // is a borrowed pointer that must not be deleted.
    m_canvas->SetDropTarget(m_dropTarget);
}

// Hides the bars before any test, so a false result also means that no button from an earlier
// mouse position is left standing.
bool TextManager::showFusionToolBarAt(const wxPoint& virtualPos,
                                      const std::shared_ptr<Person>& dragged)
{
    disableToolBars();
    const auto document = dragged ? dragged->getLockedParent() : nullptr;
    if (!document) {
        return false;
    }
    // Several scopes can lie under one point, such as a row and a part of it. Just the full scope
    // of a person row counts, so that the button is placed against the whole row.
    std::vector<PaintedScope> scopes;
    m_canvas->getPaintedPanel().findAtPos(virtualPos, scopes);
    for (const PaintedScope& scope : scopes) {
        auto* row = scope.getId() == SCOPE_FULL && scope.hasPainted()
                        ? dynamic_cast<PaintedPerson*>(scope.getPainted())
                        : nullptr;
        const auto person = row != nullptr ? row->getPerson().lock() : nullptr;
        // These conditions match the refusals in `fusionPersons`: same document, another person,
        // another name. Change both together, or the button will offer merges that are then
        // refused.
        if (person && person->getLockedParent() == document &&
            person->getId() != dragged->getId() && person->getName() != dragged->getName()) {
            enableToolBar(scope, m_fusionToolBar, m_canvas);
            m_canvas->refresh();
            return true;
        }
    }
    return false;
}

// Checks the pair again instead of relying on the fusion button, so it can be called directly.
// Persons with equal names are refused, as are persons without a parent document.
bool TextManager::fusionPersons(const std::shared_ptr<Person>& target,
                                const std::shared_ptr<Person>& dragged, int screenY)
{
    if (!target || !dragged || target == dragged) {
        return false;
    }
    const auto targetDocument = target->getLockedParent();
    if (!targetDocument || targetDocument != dragged->getLockedParent() ||
        target->getName() == dragged->getName()) {
        return false;
    }
    // The merge names both "<second>/<first>": the target's name comes first.
    // Every turn of both changes its speaker range: the window paints meanwhile, and a quit
    // takes the whole merge back.
    std::shared_ptr<Person> first;
    runStoppableWork(
        targetDocument->getProject(), languageString("PERSONS_CHANGE_RUNNING"),
        [&](LongWork&) { first = PersonCommand::executeMergePersons(dragged, target); });
    // The offset moves the dialog up from the given height: with `screenY` 500 and an offset of 40
    // its y is 460. A missing dialog does not affect the result, which reports the merge alone.
    if (first && getPersonEditDlg() != nullptr) {
        showPersonEditDlg(first, wxPoint(getEditDialogX(getPersonEditDlg()),
                                         screenY - getPersonEditDlg()->getDefaultPositionOffset()));
    }
    return first != nullptr;
}

// Handles two persons or two texts; in a mixed pair one of the text casts is empty, which ends in
// false. True means that a move command was executed.
bool TextManager::moveItem(const std::shared_ptr<Memoable>& dragged,
                           const std::shared_ptr<Memoable>& neighbour, RelativePosition position)
{
    if (!dragged || !neighbour || dragged == neighbour) {
        return false;
    }
    const auto draggedPerson = std::dynamic_pointer_cast<Person>(dragged);
    const auto neighbourPerson = std::dynamic_pointer_cast<Person>(neighbour);
    if (draggedPerson && neighbourPerson) {
        if (draggedPerson->getLockedParent() != neighbourPerson->getLockedParent()) {
            return false;
        }
        // The person command takes the neighbour and the side, whereas the text command below
        // takes just the text to insert before.
        PersonCommand::createMoveCommand(draggedPerson, neighbourPerson, static_cast<int>(position))
            ->execute();
        return true;
    }
    const auto draggedText = std::dynamic_pointer_cast<Text>(dragged);
    const auto neighbourText = std::dynamic_pointer_cast<Text>(neighbour);
    if (!draggedText || !neighbourText) {
        return false;
    }
    // AFTER is turned into "before the next text", with null standing for the end of the list.
    // With texts A, B, C, dropping A after B gives the target C, and dropping A after C gives
    // null.
    std::shared_ptr<Text> target = neighbourText;
    if (position == RelativePosition::AFTER) {
        const auto found = std::find(data.texts.begin(), data.texts.end(), neighbourText);
        target = (found == data.texts.end() || std::next(found) == data.texts.end())
                     ? nullptr
                     : *std::next(found);
    }
    // Happens when a text is dropped after its direct predecessor: with A, B, dropping B after A
    // gives B itself as the target. The text is already in place, so no undo step is made.
    if (target == draggedText) {
        return false;
    }
    DocumentCommand::createMoveCommand(draggedText, target)->execute();
    return true;
}

// Moves the fusion button along with the drag: the old one is hidden, then one is placed for the
// row now under the mouse. A dragged text fails the cast and gets no button.
SlotResult TextManager::onInternalDataAccepted(DropTargetActionSlotData)
{
    disableToolBars();
    const auto dragged = std::dynamic_pointer_cast<Person>(draggedMemoable(m_dropTarget));
    if (dragged) {
        // wxWidgets reports the mouse in screen coordinates, while rows are searched in the
        // canvas's virtual ones, which also account for scrolling.
        showFusionToolBarAt(m_canvas->screenToVirtualPos(wxGetMousePosition()), dragged);
    }
    return SlotResult::NEXT_SLOT;
}

// Without this the fusion button would stay on its row after the drag has left the panel.
SlotResult TextManager::onDropTargetLeft(DropTargetActionSlotData)
{
    disableToolBars();
    return SlotResult::NEXT_SLOT;
}

// Ends a drag in one of two ways: a drop on the fusion button merges persons, any other valid drop
// moves the item next to its neighbour row. A vanished item or an invalid position changes
// nothing.
SlotResult TextManager::onDropFinished(DropTargetActionSlotData)
{
    const auto dragged = draggedMemoable(m_dropTarget);
    if (!dragged) {
        return SlotResult::NEXT_SLOT;
    }
    const DropPosition& position = m_dropTarget->getDropPosition();
    if (!position.isValid()) {
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope& area = position.getDropArea();
    if (area.getId() == FUSION_SCOPE_ID && area.hasPainted()) {
        disableToolBars();
        const wxRect& rect = area.getRect();
        // Takes the middle of the button, so y 100 and height 30 give 115, and converts it to the
        // screen height at which the edit dialog opens.
        const int screenY =
            m_canvas->virtualToScreenPos(wxPoint(rect.x, rect.y + rect.height / 2)).y;
        // The target person is looked up by the business id of the painted element dropped on. If
        // the id finds no person, or a text was dragged, the pointer is empty and `fusionPersons`
        // refuses.
        fusionPersons(personOf(area.getPainted()->getBusinessId()),
                      std::dynamic_pointer_cast<Person>(dragged), screenY);
        return SlotResult::NEXT_SLOT;
    }
    const PaintedScope& neighbour = position.getNeighbor();
    // A neighbour that is not an entity row is ignored. The result of `moveItem` is not needed,
    // since a refused move leaves the order as it was.
    if (auto* row = neighbour.hasPainted() ? dynamic_cast<PaintedEntity*>(neighbour.getPainted())
                                           : nullptr) {
        moveItem(dragged, row->getMemoableShPtr(), position.getRelativeToNeighbor());
    }
    return SlotResult::NEXT_SLOT;
}
