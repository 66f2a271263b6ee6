#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/FontName.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/cmdproc.h>
#include <wx/colour.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

class Q7TextCtrlCommand;
class wxCommandEvent;
class wxKeyEvent;
class wxPaintEvent;
class wxSizerItem;
class wxSysColourChangedEvent;
class wxTextCtrl;
class wxTimerEvent;

/// The text field of the forms: a panel that owns one native `wxTextCtrl` (same window id) and
/// adds its own look (background and optional border lines), its own undo history (one step per
/// key press, driven by the undo and redo hotkeys while the field has the focus, never reaching
/// a project's command stack), character filters, an automatic tooltip for texts wider than the
/// field, an Enter on focus loss after an edit, a delayed focus, and an own enabled state that
/// makes the field read-only instead of disabling it.
///
/// Listeners get the native field's `wxEVT_TEXT` (every change) and `wxEVT_TEXT_ENTER` (Enter
/// with `wxTE_PROCESS_ENTER`; and, queued on the panel, the first focus change to a window
/// outside the control after an edit). Undo and redo send no event. Password fields record no
/// history and never show their text as a tooltip. Main thread only; the undo hotkeys and the
/// focus-loss detection need the application's event filter to hand events to the
/// `GlobalEventManager`.
class Q7TextCtrl : public wxPanel, public GlobalEventCatcher, public PPISupport {
public:
    /// `style` goes unchanged to the native field (`wxTE_PASSWORD`, `wxTE_PROCESS_ENTER`, ...).
    /// Putting `value` in records nothing and does not count as an edit.
    Q7TextCtrl(wxWindow* parent, int id, const wxString& value = wxString(), long style = 0);
    ~Q7TextCtrl() override;

    /// The native field (a child of the panel), for validators, hints and native events.
    wxTextCtrl* getTextCtrl() const { return m_textCtrl; }
    /// The control owning `window` when `window` is the native field of a `Q7TextCtrl`; null
    /// otherwise. The main window's undo and redo commands act on the focused field through it.
    static Q7TextCtrl* getOwnerOf(wxWindow* window);

    /// Puts `text` into `field` without an event. Nothing for the text it shows already: the
    /// toolkit would swallow the field's next change event after such a call.
    static void changeFieldText(wxTextCtrl* field, const wxString& text);

    /// Sets the text with a `wxEVT_TEXT` (the control counts as edited).
    void setValue(const wxString& value);
    /// Sets the text without an event and updates the automatic tooltip.
    void changeValue(const wxString& value);
    virtual wxString GetValue() const;
    /// Empties the field with a `wxEVT_TEXT`.
    void clear();
    bool isEmpty() const;
    bool isPassword() const;
    void selectAll();
    /// When enabled: the native field takes the focus now, with the whole text selected or the
    /// cursor at the start.
    void setFocus(bool selectAll);
    /// The focus after 100 ms, with the whole text selected.
    void SetFocus() override;
    /// The focus after 100 ms; a second request meanwhile only changes `selectAll`.
    void setDelayedFocus(bool selectAll);

    /// One step back (forward) in the field's history; nothing when there is none.
    void undo();
    void redo();
    bool canUndo() const { return m_commands.CanUndo(); }
    bool canRedo() const { return m_commands.CanRedo(); }
    void clearCommands();
    /// Overwrites the text with as many "*" as it has, empties it (no events) and wipes the copy
    /// read from the field.
    void wipe();
    /// `wipe`, then `clearCommands`: no text stays in the field, in memory or in the history.
    void reset();

    /// The own enabled state: disabled, the field is read-only (its text can still be selected
    /// and copied), refuses the focus and swallows text events; disabling an edited field first
    /// sends its Enter. Returns true.
    bool Enable(bool enable = true) override;
    bool IsThisEnabled() const override { return m_enabled; }

    /// The named font of the native field; its sizes follow the element style when the font
    /// does.
    void setFont(const FontName& font);
    FontName getFont() const { return m_font; }
    /// The sides of the border lines (`wxDirection` bits); 0 draws none.
    void setBorder(int sides);
    int getBorder() const { return m_borderSides; }
    const wxColour& getBorderColour() const { return m_borderColour; }
    /// The lower bound of the best height.
    void setHeightBase(const BaseSize<int>& height);
    /// The space above and below the native field.
    void setVerticalBorderBase(const BaseSize<int>& border);
    /// The lines of text the native field is high (a multi-line field's wrapped title); 1 at
    /// first.
    void setLineCount(int lines);
    int getLineCount() const { return m_lines; }
    void setPaddingLeftRightBase(const BaseSize<int>& padding);
    void setPaddingLeftBase(const BaseSize<int>& padding);
    void setPaddingRightBase(const BaseSize<int>& padding);
    /// Typing filters; pasted text is not filtered.
    void setAllowWhiteSpace(bool allow) { m_allowWhiteSpace = allow; }
    void setAllowPunct(bool allow) { m_allowPunct = allow; }
    /// Whether the tooltip follows the text (from the next text change on).
    void setAutoToolTip(bool autoToolTip) { m_autoToolTip = autoToolTip; }
    /// A fixed tooltip on the native field; switches the automatic one off.
    void SetToolTip(const wxString& tip);
    void setEnterOnFocusLost(bool enter) { m_enterOnFocusLost = enter; }
    bool isEdited() const { return m_edited; }

    bool AcceptsFocus() const override;
    bool AcceptsFocusFromKeyboard() const override { return AcceptsFocus(); }
    /// The undo and redo hotkeys while the native field has the focus (consumed, also with
    /// nothing to undo), and the focus moving outside the control after an edit.
    bool handleEvent(wxEvent& event) override;
    void updateSizes() override;

protected:
    /// Ends an edit: queues `wxEVT_TEXT_ENTER` on the panel when edited (and wanted).
    virtual void onFocusLost();
    virtual void onInput(wxCommandEvent& event);
    virtual void onKey(wxKeyEvent& event);
    virtual void onKeyUp(wxKeyEvent& event);
    virtual void onSysColourChanged(wxSysColourChangedEvent& event);
    wxSize DoGetBestSize() const override;

private:
    void updateColours();
    void layoutControl();
    void updateAutoToolTip();
    void onPaint(wxPaintEvent& event);
    void onTimer(wxTimerEvent& event);
    void completePendingStep();

    int* m_heightCell = nullptr;
    wxSizerItem* m_leftSpacer = nullptr;
    wxSizerItem* m_rightSpacer = nullptr;
    wxSizerItem* m_textItem = nullptr;
    wxCommandProcessor m_commands;
    std::unique_ptr<Q7TextCtrlCommand> m_pendingCommand;
    /// The step recorded for the current key press: GTK reports replacing a selection as two
    /// changes, which belong to one step.
    Q7TextCtrlCommand* m_keyPressStep = nullptr;
    FontName m_font = FONT_33;
    bool m_edited = false;
    bool m_enabled = true;
    bool m_autoToolTip = true;
    wxColour m_borderColour;
    std::vector<int> m_numpadKeys;
    int m_borderSides = 0;
    bool m_paintBound = false;
    bool m_selectAllOnFocus = false;
    wxTimer m_focusTimer;
    bool m_allowWhiteSpace = true;
    bool m_allowPunct = true;
    bool m_enterOnFocusLost = true;
    int m_lines = 1;
    wxTextCtrl* m_textCtrl = nullptr;
};
