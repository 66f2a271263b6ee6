#pragma once

#include "data/CodeRegistryObserver.h"
#include "data/DocumentRegistryObserver.h"
#include "data/GroupRegistryObserver.h"
#include "gui/pinboard/Pin.h"

#include <memory>

class AIDialog;
class Code;
class Group;
class Memoable;
class Text;
struct AIDialogActionData;

/// The memos of a pinned item, read-only, built once when the pin is built. The pin closes
/// itself when its item is about to be deleted and repaints its header when the item's name,
/// title or colour changes; it hears only of the active project.
class CommentPin : public Pin {
protected:
    CommentPin(wxWindow* parent, const Pinable& pinable, std::shared_ptr<Memoable> item);
    void createComponents(PaintedSizer* header) override;
    void buildContent() override;
    /// Both the look of the editor and, for highlighting, that of the pin itself.
    void finishCreation();

private:
    std::shared_ptr<Memoable> m_item;
};

class TextCommentPin : public CommentPin, public DocumentRegistryObserver {
public:
    static TextCommentPin* create(wxWindow* parent, const std::shared_ptr<Text>& text);
    TextCommentPin(wxWindow* parent, const std::shared_ptr<Text>& text);
    ~TextCommentPin() override;

    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;

private:
    std::shared_ptr<Text> m_text;
};

class CodeCommentPin : public CommentPin, public CodeRegistryObserver {
public:
    static CodeCommentPin* create(wxWindow* parent, const std::shared_ptr<Code>& code);
    CodeCommentPin(wxWindow* parent, const std::shared_ptr<Code>& code);
    ~CodeCommentPin() override;

    void afterUpdateCode(Code* code, Code::Property property) override;
    void beforeDeleteCode(Code* code) override;

private:
    std::shared_ptr<Code> m_code;
};

class GroupCommentPin : public CommentPin, public GroupRegistryObserver {
public:
    static GroupCommentPin* create(wxWindow* parent, const std::shared_ptr<Group>& group);
    GroupCommentPin(wxWindow* parent, const std::shared_ptr<Group>& group);
    ~GroupCommentPin() override;

    void afterUpdateGroup(std::weak_ptr<Group> group, Group::Property property) override;
    void beforeDeleteGroup(std::weak_ptr<Group> group) override;

private:
    std::shared_ptr<Group> m_group;
};

class AIDialogCommentPin : public CommentPin {
public:
    static AIDialogCommentPin* create(wxWindow* parent, const std::shared_ptr<AIDialog>& dialog);
    AIDialogCommentPin(wxWindow* parent, const std::shared_ptr<AIDialog>& dialog);
    ~AIDialogCommentPin() override;

    SlotResult beforeDeleteAIDialog(AIDialogActionData data);

private:
    std::shared_ptr<AIDialog> m_dialog;
};
