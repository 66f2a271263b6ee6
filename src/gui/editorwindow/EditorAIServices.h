#pragma once

// What the editor's AI actions need of windows above its library: the prompt dialog of an AI
// impulse and the AI dialog manager. Those install themselves; until then an impulse is never
// asked for (as if cancelled) and no AI dialog is made.

#include "utils/Range.h"

#include <memory>
#include <string>

class Document;
class Text;
class wxWindow;

/// The prompt dialog's close code for OK.
inline constexpr int AI_PROMPT_OK = 5100;
inline constexpr int AI_PROMPT_CANCEL = 5101;

/// What the AI impulse prompt dialog answered.
struct AIImpulsePromptAnswer {
    int closeCode = AI_PROMPT_CANCEL;
    std::wstring prompt;
    /// The text that serves as the impulse's source.
    std::shared_ptr<Text> sourceText;
};

/// Asks the user for the prompt of an AI impulse about a range; returns when the dialog closed.
class AIImpulsePromptAsker {
public:
    virtual ~AIImpulsePromptAsker() = default;
    virtual AIImpulsePromptAnswer ask(wxWindow* parent, const std::shared_ptr<Document>& document,
                                      const Range& range) = 0;
};

/// Creates an AI dialog named `name` about a range of a text and selects it.
class AIDialogCreator {
public:
    virtual ~AIDialogCreator() = default;
    virtual void newDialog(const std::wstring& name, const std::shared_ptr<Text>& text,
                           const Range& range) = 0;
};

/// The installed implementations (null: none).
class EditorAIServices {
public:
    EditorAIServices() = delete;

    static void setPromptAsker(std::shared_ptr<AIImpulsePromptAsker> asker);
    static std::shared_ptr<AIImpulsePromptAsker> getPromptAsker();
    static void setDialogCreator(std::shared_ptr<AIDialogCreator> creator);
    static std::shared_ptr<AIDialogCreator> getDialogCreator();
};
