#pragma once

#include "data/Groupable.h"
#include "data/LifeCycle.h"
#include "data/Memoable.h"
#include "data/RegistryBase.h"
#include "utils/EnumNames.h"

#include <memory>
#include <string>
#include <vector>

class Text;

/// An AI dialog about a quoted range of a text: a named memo owner and group member that holds
/// its internal texts (the copy of the quoted passage, the prompt and the conversation). This is
/// the part of the dialog that groups, analysis table cells and the group clean-up rely on; the
/// dialog's own behaviour (quotation, requests, status) builds on it.
///
/// Main thread, like the rest of a project's items.
class AIDialog : public Memoable, public Groupable, public LifeCycle {
public:
    /// Any of the texts may be null (not made yet).
    AIDialog(std::wstring name, std::shared_ptr<Text> original, std::shared_ptr<Text> prompt,
             std::shared_ptr<Text> dialogText);
    explicit AIDialog(std::wstring name);
    ~AIDialog() override;

    void setName(const std::wstring& name) { setMemoableName(name); }

    /// The internal texts that exist, in the order original, prompt, conversation.
    virtual std::vector<std::shared_ptr<Text>> getTexts() const;
    const std::shared_ptr<Text>& getOriginal() const { return m_original; }
    const std::shared_ptr<Text>& getPrompt() const { return m_prompt; }
    const std::shared_ptr<Text>& getDialogText() const { return m_dialogText; }

    std::wstring toString() const override;
    int hashCode() const override;

private:
    std::shared_ptr<Text> m_original;
    std::shared_ptr<Text> m_prompt;
    std::shared_ptr<Text> m_dialogText;
};

/// The record that the AI dialog registry's action signal carries; `item` may be null.
struct AIDialogActionData {
    std::shared_ptr<AIDialog> item;
};

/// The AI dialogs of each project, in user order, with their action signal.
using AIDialogRegistry = RegistryBase<AIDialog, AIDialogAction, AIDialogActionData>;
