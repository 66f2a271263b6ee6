#include "gui/filters/FilterManagerControllers.h"

#include "gui/managers/CodeManager.h"
#include "gui/managers/TextEditDlg.h"
#include "gui/managers/TextManager.h"

namespace {

class CodeManagerSelectionLink : public ManagerSelectionLink<Code> {
public:
    explicit CodeManagerSelectionLink(CodeManager* manager) : m_manager(manager) {}
    Items getSelection() override { return m_manager->getData().selection; }
    void setSelection(const Items& items) override
    {
        CodeManagerData data;
        data.selection = items;
        m_manager->setData(data);
    }

private:
    CodeManager* m_manager;
};

class TextManagerSelectionLink : public ManagerSelectionLink<Text> {
public:
    explicit TextManagerSelectionLink(TextManager* manager) : m_manager(manager) {}
    Items getSelection() override { return m_manager->getData().selectedTexts; }
    void setSelection(const Items& items) override
    {
        TextManagerData data;
        data.selectedTexts = items;
        m_manager->setData(data);
    }

private:
    TextManager* m_manager;
};

}  // namespace

CodeFilterManagerController* CodeFilterManagerController::getInstance()
{
    static CodeFilterManagerController* instance = new CodeFilterManagerController();
    return instance;
}

void CodeFilterManagerController::setCodeManager(CodeManager* manager)
{
    m_codeManager = manager;
    if (manager == nullptr) {
        setManagerLink(nullptr);
        return;
    }
    setManagerLink(std::make_unique<CodeManagerSelectionLink>(manager));
    manager->connectCodeManagerAction(CodeManagerAction::SELECT_CODE,
                                      &CodeFilterManagerController::onCodeSelection, this);
}

SlotResult CodeFilterManagerController::onCodeSelection(CodeManagerActionSlotData data)
{
    if (data.source != nullptr) {
        onManagerSelection();
    }
    return SlotResult::NEXT_SLOT;
}

TextFilterManagerController* TextFilterManagerController::getInstance()
{
    static TextFilterManagerController* instance = new TextFilterManagerController();
    return instance;
}

void TextFilterManagerController::setTextManager(TextManager* manager)
{
    m_textManager = manager;
    if (manager == nullptr) {
        setManagerLink(nullptr);
        return;
    }
    setManagerLink(std::make_unique<TextManagerSelectionLink>(manager));
    manager->connectTextManagerAction(TextManagerAction::SELECT_TEXT,
                                      &TextFilterManagerController::onTextSelection, this);
}

SlotResult TextFilterManagerController::onTextSelection(TextManagerActionSlotData data)
{
    if (data.source != nullptr) {
        onManagerSelection();
    }
    return SlotResult::NEXT_SLOT;
}

void TextFilterManagerController::beforeManagerSelection()
{
    // Asked each time: the list makes its edit dialog on first use.
    TextEditDlg* dialog = m_textManager != nullptr ? m_textManager->getTextEditDlg() : nullptr;
    if (dialog != nullptr && dialog->IsShown()) {
        dialog->cancel();
    }
}

GroupFilterManagerController* GroupFilterManagerController::getInstance()
{
    static GroupFilterManagerController* instance = new GroupFilterManagerController();
    return instance;
}

AIDialogFilterManagerController* AIDialogFilterManagerController::getInstance()
{
    static AIDialogFilterManagerController* instance = new AIDialogFilterManagerController();
    return instance;
}
