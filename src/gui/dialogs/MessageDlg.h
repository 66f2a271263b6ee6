#pragma once

#include "gui/dialogs/Q7DialogBase.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/FontName.h"

#include <wx/dialog.h>
#include <wx/sizer.h>

#include <optional>
#include <vector>

class Q7Button;
class Q7CheckBox;
class Q7Error;
class Q7ExtendedLabel;
class wxCommandEvent;
class wxSizeEvent;
class wxPanel;
class wxTopLevelWindow;

/// The one dialog for messages and questions: modal, borderless, a text of one or more
/// paragraphs (with "<em>" emphasis), optional extra labels and controls, an optional
/// hyperlink, and a row of buttons whose ids are the close actions. With a hint key it offers
/// "NEVER_SHOW_AGAIN"; once ticked, the message is not shown again and the answer then given is
/// returned instead (stored in the main preferences, see `HintKeys`).
///
/// The static operations build the dialog on the stack and return after the user answered.
/// Callers with special needs build a `CUSTOM` dialog, add buttons and controls and call `open`.
/// Main thread only.
class MessageDlg : public wxDialog, public Q7DialogBase {
public:
    /// The buttons, default close action (Escape, the close button and auto-closes) and focus:
    /// CUSTOM none/5101; INFO OK/5100; QUESTION OK, Cancel/5101; YES_NO Yes, No/5104.
    enum Type : int { CUSTOM = 0, INFO = 1, QUESTION = 2, YES_NO = 3 };

    /// `parent` null: the main window (id 100) becomes the parent, and the dialog is not owned
    /// by it (`wxDIALOG_NO_PARENT`). An empty text adds no label.
    MessageDlg(wxTopLevelWindow* parent, const wxString& text, Type type);
    ~MessageDlg() override;

    /// Shows the dialog modally and returns its close action. With a hint key that is set:
    /// shows nothing and returns the remembered answer (or the default close action). With
    /// another non-empty key: adds the "NEVER_SHOW_AGAIN" check box; ticked at the close, the
    /// key and the answer are stored, whatever closed the dialog.
    int open(const wxString& hintKey);
    using Q7DialogBase::open;

    /// The text split into paragraphs (one label each) or, with `bullet`, one bullet line.
    void addLabel(const wxString& text, FontName font, const BaseSize<int>& topMargin, bool bullet);
    void addLabel(const wxString& text, const BaseSize<int>& topMargin, bool bullet);
    /// Inserts `control` (a child of `getControlPanel()`) after a spacer of `topMargin`, above
    /// the buttons.
    void addControl(wxWindow* control, const BaseSize<int>& topMargin, const wxSizerFlags& flags);
    /// Where added content goes in the sizer of `getControlPanel()`: after what is there.
    int getInsertIndex() const;
    /// The parent of the texts and controls above the buttons.
    wxWindow* getControlPanel() const;

    /// A button of the row (left to right in the order added) that closes with `id`.
    Q7Button* addButton(int id, const wxString& textKey);
    Q7Button* addOkButton();
    Q7Button* addCancelButton();
    Q7Button* addYesButton();
    Q7Button* addNoButton();
    Q7Button* addSaveButton();
    Q7Button* addExitButton();
    /// A stretching gap: the buttons added after it go to the right end.
    void addButtonSpace();
    Q7Button* findButton(int id) const;
    void setFocusButtonAfterShow(int id);
    /// The width becomes the minimum text width of `relayout`.
    void setMinSize(const BaseSize<wxSize>& size);
    void addHyperlink(const wxString& label, const wxString& url);

    Type getType() const { return m_dialogType; }
    /// The text labels, in order.
    const std::vector<Q7ExtendedLabel*>& getLabels() const { return m_labels; }
    const std::vector<Q7Button*>& getButtons() const { return m_buttons; }

    /// The main window (id 100), or null.
    static wxWindow* getMainFrame();
    /// Unless the hint key is set: an INFO dialog with the text.
    static void notify(wxTopLevelWindow* parent, const wxString& text, const wxString& hintKey);
    static void notify(const wxString& text, const wxString& hintKey);
    /// Unless the hint key is set or the same hint shows already: an INFO dialog with the text
    /// beside the work, shown without the focus and without waiting, so that the keys typed next
    /// reach the window they were typed in. A click outside or its button closes it; its
    /// "NEVER_SHOW_AGAIN" box (with a hint key) is read then, and the dialog destroys itself.
    /// Returns the dialog, null when nothing is shown.
    static MessageDlg* notifyAside(wxTopLevelWindow* parent, const wxString& text,
                                   const wxString& hintKey);
    static void notifyWithLink(wxTopLevelWindow* parent, const wxString& text, const wxString& link,
                               const wxString& hintKey);
    /// The error's title (font 6), message and details (a point per line); always shown.
    static void notifyQ7Error(wxTopLevelWindow* parent, const Q7Error& error);
    /// Over the main window when it is a top-level window.
    static void notifyQ7Error(const Q7Error& error);
    /// A YES_NO question; true for Yes (Escape answers No).
    static bool askIfYes(wxTopLevelWindow* parent, const wxString& text);
    /// As above; a set hint key answers with the remembered answer without a dialog.
    static bool askIfYes(wxTopLevelWindow* parent, const wxString& text, const wxString& hintKey);
    static bool askIfYes(const wxString& text);

    /// While one lives, the YES_NO question of its hint key is shown at most once: every later
    /// one returns the first answer without a dialog, and one asked while the first is still
    /// open (from an event its modal loop handles) answers No, leaving the acting to the first.
    /// For one request of the user that meets the same question for each of its items. Nested
    /// scopes of one key share the answer.
    class AnswerOnce {
    public:
        explicit AnswerOnce(wxString hintKey);
        ~AnswerOnce();
        AnswerOnce(const AnswerOnce&) = delete;
        AnswerOnce& operator=(const AnswerOnce&) = delete;

        /// The answer given in this scope; none before the question was shown.
        std::optional<bool> getAnswer() const { return m_answer; }

    private:
        friend class MessageDlg;
        wxString m_hintKey;
        bool m_asking = false;
        std::optional<bool> m_answer;
    };
    /// Whether the hint key is not empty and set.
    static bool hasToAbort(const wxString& hintKey);
    /// The remembered answer of a set hint key; none when the message is to be shown.
    static std::optional<int> getSuppressedAnswer(const wxString& hintKey, Type type);
    /// The integer under hintKey + "_ACTION"; else `fallback` if given; else the type's default.
    static int getSavedOrDefaultAction(const wxString& hintKey, Type type,
                                       std::optional<int> fallback);
    static int defaultCloseAction(Type type);

    /// Sizes the text block about 2.5 times as wide as high, never narrower than the button row
    /// or the minimum width, then fits the dialog; a dialog wider than the window it shows over
    /// (or the screen) wraps its text narrower to fit it.
    void relayout() override;

protected:
    void beforeOpen() override;
    void beforeClose() override;
    void onShow(wxShowEvent& event) override;

private:
    void onButton(wxCommandEvent& event);
    /// The widest the dialog may be: its parent's width, else the screen's, with a margin.
    int roomWidth() const;
    /// Lays the dialog out again for the parent's new size, centred over it, on the screen.
    void fitToParent();
    void followParent(bool follow);
    void onParentSize(wxSizeEvent& event);

    Type m_dialogType;
    wxPanel* m_buttonPanel = nullptr;
    wxString m_bulletText;
    double m_aspectRatio = 2.5;
    wxBoxSizer* m_mainSizer = nullptr;
    /// The texts and controls above the buttons; they scroll on a screen too low for them.
    wxWindow* m_middle = nullptr;
    wxBoxSizer* m_middleSizer = nullptr;
    wxBoxSizer* m_buttonSizer = nullptr;
    std::vector<Q7ExtendedLabel*> m_labels;
    std::vector<Q7Button*> m_buttons;
    Q7CheckBox* m_neverShowAgain = nullptr;
    wxWindow* m_hyperlink = nullptr;
    /// Set for a dialog of `notifyAside`: the hint key its check box stores at the close.
    /// The window whose size the shown dialog follows.
    wxWeakRef<wxWindow> m_followedParent;
    std::optional<wxString> m_asideHintKey;
    wxString m_asideText;
};
