#pragma once

#include "data/Groupable.h"
#include "data/LifeCycle.h"
#include "data/Memoable.h"
#include "data/RegistryBase.h"
#include "data/Text.h"
#include "utils/EnumNames.h"
#include "utils/Range.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

class AIDialog;
struct LLM;

/// The link from an internal document of an AI dialog back to its dialog. The link is weak: the
/// dialog owns its documents, and a document must not keep its dialog (and with it the dialog's
/// prompt project) alive. While the dialog lives, every document reaches it.
class AIDialogReference : public virtual DataItem {
public:
    AIDialogReference();

    /// Replaces the link; null clears it.
    void setDialogReference(const std::shared_ptr<AIDialog>& dialog) { m_dialog = dialog; }
    /// The dialog while it lives; else null.
    std::shared_ptr<AIDialog> getDialogReference() const { return m_dialog.lock(); }

private:
    std::weak_ptr<AIDialog> m_dialog;
};

/// The conversation of an AI dialog. The user cannot type into it or play media from it.
class AIDialogText : public AIDialogReference, public Text {
public:
    /// An empty text named "Dialog".
    explicit AIDialogText(const std::shared_ptr<Project>& project);

    bool allowsUserTextEditing() const override { return false; }
    /// The text of "AI_DIALOG", a blank, the dialog's name and ", " (when the dialog lives),
    /// then the paragraph citation of `range`.
    std::wstring getReferenceString(Range range) const override;
    bool allowsPlayback() const override { return false; }
};

/// The copy of the quoted passage of an AI dialog. The user cannot type into it.
class AIDialogOriginal : public AIDialogReference, public Text {
public:
    /// An empty text named "AIDialogOriginal".
    explicit AIDialogOriginal(const std::shared_ptr<Project>& project);
    /// A copy of `range` of `source` (content, paragraphs, stylings, time offset, timestamps).
    AIDialogOriginal(const std::wstring& name, const std::shared_ptr<Project>& project,
                     const std::shared_ptr<Text>& source, const Range& range);

    bool allowsUserTextEditing() const override { return false; }
    /// Without a dialog: the citation of a plain text. With one: the citation of the quoted
    /// passage through the project's anchor whose source lies in this document (empty when there
    /// is none; the "deleted" form when the quoted text is gone); `range` is not used.
    std::wstring getReferenceString(Range range) const override;
};

/// The document in which the user writes the next contribution; lives in a project of type
/// `AIDIALOG_PROMPT` of its own and is no text for the selections by kind.
class AIDialogPrompt : public AIDialogReference, public Text {
public:
    /// An empty text named "AIDialogPrompt".
    explicit AIDialogPrompt(const std::shared_ptr<Project>& project);

    /// Always empty.
    std::wstring getReferenceString(Range range) const override;
    bool allowsPlayback() const override { return false; }
};

/// A conversation with language models of the AI service about a quoted passage of a text: a
/// named memo owner and group member holding three internal documents (the original, the
/// conversation and the user prompt). The dialog owns its documents; they refer back weakly.
/// The prompt lives in a project of its own, which the constructors register and the destructor
/// removes.
///
/// Main thread, like the rest of a project's items.
class AIDialog : public Memoable, public Groupable, public LifeCycle {
public:
    /// An empty dialog in the active project, with a new prompt project.
    explicit AIDialog(const std::wstring& name);
    /// A dialog in the project of `text` whose original copies `range` of `text`, adjusted to
    /// the speaker marks (`adjustRangeToPersons`), without its speakers: the command layer lays
    /// them over it (`AIDialogCommand::createQuotingDialog`). An empty range gives an empty
    /// original.
    AIDialog(const std::wstring& name, const std::shared_ptr<Text>& text, const Range& range);
    ~AIDialog() override;

    /// Stores the name; when it changed, sends `MODIFIED` with the registered pointer of this
    /// dialog (null when it is not registered).
    void setName(const std::wstring& name);
    std::wstring getUserName() const { return m_userName; }
    /// Stores the speaker name when it differs; sends nothing.
    void setSpeakerName(const std::wstring& name);
    std::string getDlgId() const { return m_dlgId; }
    void setDlgId(const std::string& id) { m_dlgId = id; }

    const std::shared_ptr<AIDialogOriginal>& getOriginal() const { return m_original; }
    /// Does not set the new document's back reference (see `updateDialogReferences`).
    void setOriginal(const std::shared_ptr<AIDialogOriginal>& original) { m_original = original; }
    const std::shared_ptr<AIDialogText>& getDialogText() const { return m_dialogText; }
    void setDialogText(const std::shared_ptr<AIDialogText>& text) { m_dialogText = text; }
    const std::shared_ptr<AIDialogPrompt>& getUserPrompt() const { return m_userPrompt; }
    /// The original, then the conversation; never the prompt.
    std::vector<std::shared_ptr<Text>> getTexts() const;
    /// The internal document with this id (original, conversation, prompt); null when none.
    std::shared_ptr<Document> findInternalDocumentById(int id) const;
    /// Points the three documents back to `self`.
    void updateDialogReferences(const std::shared_ptr<AIDialog>& self);

    void setLLMsToUse(const std::list<int>& ids) { m_llmsToUse = ids; }
    void setLLMsToUse(const std::list<std::shared_ptr<LLM>>& llms);
    std::list<int>& getLLMsToUse() { return m_llmsToUse; }
    /// Whether a meta-information range of the conversation carries AI meta information of a
    /// model named exactly `name`.
    bool isLLM(const std::wstring& name) const;

    /// Moves the dialog, its original and its conversation; the prompt keeps its project.
    void setProject(const std::shared_ptr<Project>& project) override;
    /// Over the name (its UTF-8 bytes), the original's hash and the service id.
    int hashCode() const override;
    std::wstring toString() const override;

    /// The plain text that the original of a dialog about `range` of `text` shows, without
    /// speaker marks; empty for a null text or an empty range.
    static std::wstring buildOriginalPreviewPlainContent(const std::shared_ptr<Text>& text,
                                                         const Range& range);
    /// "..." unless a speaker turn starts exactly at the start of `range`; empty for a null text
    /// or an empty range.
    static std::wstring getOriginalPreviewPlainPrefix(const std::shared_ptr<Text>& text,
                                                      const Range& range);
    /// Appends the content of `range` (clipped to the content) without speaker marks.
    static void appendPlainContentWithoutPersonChars(std::wstring& out,
                                                     const std::shared_ptr<Text>& text,
                                                     const Range& range);
    /// The range widened over a speaker mark at its start and shortened before a speaker mark
    /// right behind it.
    static Range adjustRangeToPersons(const std::shared_ptr<Text>& text, const Range& range);

private:
    void makePrompt();

    std::string m_dlgId;
    std::shared_ptr<AIDialogOriginal> m_original;
    std::shared_ptr<AIDialogText> m_dialogText;
    std::wstring m_userName;
    std::list<int> m_llmsToUse;
    std::shared_ptr<AIDialogPrompt> m_userPrompt;
};

/// The record that the AI dialog registry's action signal carries; `item` may be null.
struct AIDialogActionData {
    std::shared_ptr<AIDialog> item;
};

/// The AI dialogs of each project, in user order, with their action signal, and the creation of
/// registered dialogs. Main thread.
class AIDialogRegistry : public RegistryBase<AIDialog, AIDialogAction, AIDialogActionData> {
public:
    /// A new empty dialog of `project`, its documents pointing back to it, inserted at `index`.
    static std::shared_ptr<AIDialog> create(const std::wstring& name,
                                            const std::shared_ptr<Project>& project, int index,
                                            bool notify);
    /// Moves a new dialog to `project`, points its documents back to it and inserts it at
    /// `index`.
    static void enter(const std::shared_ptr<AIDialog>& dialog,
                      const std::shared_ptr<Project>& project, int index, bool notify);
    /// `title` when no dialog of the project bears it, else the first free "title_n" (n from 1).
    static std::wstring testTitle(const std::wstring& title,
                                  const std::shared_ptr<Project>& project);
};
