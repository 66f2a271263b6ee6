/*
 * Lists the memos of a text, code, group or AI dialog in a pin and keeps that pin in step with its
 * item. Each factory constructs the pin, runs init with a header entity for the item and applies
 * the theme through finishCreation. The text, code and group pins then register as observers,
 * while the dialog pin has already connected its slot in the constructor. Each handler compares
 * the reported item with the pin's own before it refreshes the header or closes, and the
 * destructors end the registration.
 */
#include "gui/pinboard/CommentPins.h"

#include "data/AIDialog.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "data/Subscription.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/pinboard/PinEntityFactory.h"
#include "gui/styles/Colours.h"

namespace {

constexpr Theme COMMENT_HEADER_THEME = 38;
constexpr Theme COMMENT_PIN_THEME = 31;
constexpr int MEMO_EDITOR_STYLE = 1076;

}  // namespace

CommentPin::CommentPin(wxWindow* parent, const Pinable& pinable, std::shared_ptr<Memoable> item)
    : Pin(parent, pinable), m_item(std::move(item))
{
}

void CommentPin::createComponents(PaintedSizer* header)
{
    // The base call has to come first, because the editor is used right after it without a null
    // check.
    Pin::createComponents(header);
    getEditor()->applyTheme(COMMENT_PIN_THEME);
    getEditor()->setScrollBarPickerClr(COMMENT_EDITOR_SCROLLBAR_CLR);
    getEditor()->setEditorStyle(MEMO_EDITOR_STYLE);
}

void CommentPin::buildContent()
{
    if (!m_item || getEditor() == nullptr) {
        return;
    }
    // Memos are appended in the order getMemos returns them; an item without memos adds nothing.
    for (const std::shared_ptr<Memo>& memo : m_item->getMemos()) {
        getEditor()->addText(memo, 0, 0, false, nullptr);
    }
}

void CommentPin::finishCreation()
{
    // Every comment pin takes the look itself, so the board's highlighting shows on all kinds.
    applyTheme(COMMENT_PIN_THEME);
}

TextCommentPin* TextCommentPin::create(wxWindow* parent, const std::shared_ptr<Text>& text)
{
    auto* pin = new TextCommentPin(parent, text);
    pin->init(PinEntityFactory::createTextCommentPinEntity(text, COMMENT_HEADER_THEME));
    pin->finishCreation();
    // Registering comes last, so no notification reaches the pin through the registry before its
    // header and theme are set up.
    DocumentRegistry::enregisterObserver(*pin, true);
    return pin;
}

// The text goes to the base twice, as the pinned thing and as the source of the memos; m_text
// keeps its concrete type for the comparisons in the handlers.
TextCommentPin::TextCommentPin(wxWindow* parent, const std::shared_ptr<Text>& text)
    : CommentPin(parent, Pinable(text), text), m_text(text)
{
}

TextCommentPin::~TextCommentPin()
{
    DocumentRegistry::deregisterObserver(*this);
}

void TextCommentPin::afterUpdateDocument(DocumentChangeEvent event)
{
    // The text is converted to its Document base so that both pointers compare as the same type.
    // Changes to other documents or to other properties leave the header alone.
    if (event.getDocument() == static_cast<Document*>(m_text.get()) &&
        event.getProperty() == DocumentProperty::TITLE) {
        refreshHeader();
    }
}

void TextCommentPin::beforeDeleteDocument(Document* document)
{
    if (document == static_cast<Document*>(m_text.get())) {
        close();
    }
}

CodeCommentPin* CodeCommentPin::create(wxWindow* parent, const std::shared_ptr<Code>& code)
{
    auto* pin = new CodeCommentPin(parent, code);
    pin->init(PinEntityFactory::createCodeCommentPinEntity(code, COMMENT_HEADER_THEME));
    pin->finishCreation();
    CodeRegistry::enregisterObserver(*pin, true);
    return pin;
}

CodeCommentPin::CodeCommentPin(wxWindow* parent, const std::shared_ptr<Code>& code)
    : CommentPin(parent, Pinable(code), code), m_code(code)
{
}

CodeCommentPin::~CodeCommentPin()
{
    CodeRegistry::deregisterObserver(*this);
}

void CodeCommentPin::afterUpdateCode(Code* code, Code::Property property)
{
    if (code == m_code.get() && (property == Code::COLOUR || property == Code::NAME)) {
        refreshHeader();
    }
}

void CodeCommentPin::beforeDeleteCode(Code* code)
{
    if (code == m_code.get()) {
        close();
    }
}

GroupCommentPin* GroupCommentPin::create(wxWindow* parent, const std::shared_ptr<Group>& group)
{
    auto* pin = new GroupCommentPin(parent, group);
    pin->init(PinEntityFactory::createGroupCommentPinEntity(group, COMMENT_HEADER_THEME));
    pin->finishCreation();
    GroupRegistry::enregisterObserver(*pin, true);
    return pin;
}

GroupCommentPin::GroupCommentPin(wxWindow* parent, const std::shared_ptr<Group>& group)
    : CommentPin(parent, Pinable(group), group), m_group(group)
{
}

GroupCommentPin::~GroupCommentPin()
{
    GroupRegistry::deregisterObserver(*this);
}

void GroupCommentPin::afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property)
{
    // The pin owns a share of its group through m_group, so that group still locks here; an
    // expired pointer belongs to some other group.
    if (group.lock() == m_group && property == Group::NAME) {
        refreshHeader();
    }
}

void GroupCommentPin::beforeDeleteGroup(std::weak_ptr<Group> group)
{
    if (group.lock() == m_group) {
        close();
    }
}

AIDialogCommentPin* AIDialogCommentPin::create(wxWindow* parent,
                                               const std::shared_ptr<AIDialog>& dialog)
{
    auto* pin = new AIDialogCommentPin(parent, dialog);
    pin->init(PinEntityFactory::createAIDialogCommentPinEntity(dialog, COMMENT_HEADER_THEME));
    pin->finishCreation();
    return pin;
}

AIDialogCommentPin::AIDialogCommentPin(wxWindow* parent, const std::shared_ptr<AIDialog>& dialog)
    : CommentPin(parent, Pinable(dialog), dialog), m_dialog(dialog)
{
    // Connecting in the constructor gives every instance a connection, so the destructor can
    // disconnect without a flag.
    AIDialogRegistry::actions.connect(AIDialogAction::BEFORE_DELETE,
                                      &AIDialogCommentPin::beforeDeleteAIDialog, this,
                                      Subscription::forActive(true));
}

AIDialogCommentPin::~AIDialogCommentPin()
{
    AIDialogRegistry::actions.disconnect(AIDialogAction::BEFORE_DELETE,
                                         &AIDialogCommentPin::beforeDeleteAIDialog, this);
}

SlotResult AIDialogCommentPin::beforeDeleteAIDialog(AIDialogActionData data)
{
    // Matching the dialog is not enough: its project must also be the active one, otherwise the
    // pin stays open.
    if (data.item && data.item == m_dialog &&
        data.item->getProject() == Project::getActiveProject()) {
        close();
    }
    return SlotResult::NEXT_SLOT;
}
