#pragma once

#include "gui/dialogs/Q7DialogActionObserveable.h"
#include "gui/popups/DropDownPopupActionObserveable.h"
#include "gui/popups/DropDownTypeAhead.h"
#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/FontName.h"

#include <wx/event.h>
#include <wx/panel.h>

#include <functional>
#include <vector>

class DropDownOption;
class DropDownPopup;
class Q7Button;
class Q7TextCtrl;
class wxKeyEvent;

/// Queued to a drop-down control's parent when a selection was cancelled (a command event with
/// the control's id and the control as object).
wxDECLARE_EVENT(ABORT_DD_SELECTION, wxCommandEvent);

/// The program's own single-choice list: a read-only field showing the chosen entry, a square
/// arrow button and a `DropDownPopup` below. It separates the soft selection (the entry reached
/// by keys or type-ahead, shown in the field but not taken) from the hard, committed one, and
/// reports only committed selections to its parent, as a `wxEVT_TEXT` processed at once.
/// Cancelling (Escape, Tab, a popup closed by its own rules) restores the committed title and
/// queues `ABORT_DD_SELECTION`. Options are not owned; the popup is.
///
/// Construction is two-step: the constructor, then `createComponents`, `connectComponents` and
/// `initComponents`. Main thread only.
class DropDownCtrl : public wxPanel, public PPISupport {
public:
    /// The window ids of the field and the button.
    static constexpr int TEXT_CTRL_ID = 164;
    static constexpr int BUTTON_ID = 161;
    /// Where type-ahead reads the time of a key, in milliseconds of a steady clock.
    using KeyClock = std::function<long()>;
    /// Replaces the clock (tests); an empty function restores the steady clock. Returns the
    /// clock it replaced.
    static KeyClock setKeyClock(KeyClock clock);

    DropDownCtrl(wxWindow* parent, int id, const std::vector<DropDownOption*>& options,
                 DropDownOption* selected, const BaseSize<int>& height);
    ~DropDownCtrl() override;

    void createComponents();
    void layoutComponents();
    void connectComponents();
    void initComponents();

    /// Replaces the options (the selection stays).
    void setOptions(const std::vector<DropDownOption*>& options);
    /// Cancels an open selection, clears the selection and empties the list.
    void clear();

    /// Commits `option` (none empties the field and never notifies); with `notify` the parent
    /// receives `wxEVT_TEXT`.
    virtual void setSelection(DropDownOption* option, bool notify);
    /// `setSelection(option, true)`.
    virtual void commitSelection(DropDownOption* option);
    /// Queues `ABORT_DD_SELECTION`, closes an open popup as cancelled and reverts the field.
    void cancelSelection();
    /// Forgets the soft selection; the field shows the committed title again.
    void revertSelection();
    void notifySelected();
    /// Soft-selects the first option whose title starts with the typed text (ignoring case).
    void selectMostMatchingElement();
    void showPopup();
    /// Hiding cancels an open popup first (also through `Hide`).
    bool Show(bool show = true) override;
    bool Enable(bool enable = true) override;

    /// The key handling of the control, its button and its popup; false lets the key go on.
    bool handleKey(const wxKeyEvent& event);

    Q7TextCtrl* getTextCtrl() const { return m_textCtrl; }
    Q7Button* getButton() const { return m_button; }
    wxString GetValue() const;
    DropDownPopup* getPopup() const { return m_popup; }
    bool isPopupShown() const;
    DropDownOption* getSelectedOption() const { return m_selectedOption; }
    DropDownOption* getPendingOption() const { return m_pendingOption; }
    const std::vector<DropDownOption*>& getOptions() const { return m_options; }
    const wxString& getTypedText() const { return m_typeAhead.getTypedText(); }
    void setShownOptions(int count) { m_shownOptions = count; }
    int getShownOptions() const { return m_shownOptions; }

    void setHeightBase(const BaseSize<int>& height);
    void updateSizes() override;
    void setPaddingLeftBase(const BaseSize<int>& padding);
    void setButtonImageSizeBase(const BaseSize<wxSize>& size);
    void setBorder(bool border);
    void setFont(const FontName& font);

    void setAutoFitTextWidth(bool autoFit);
    /// Before `createComponents`: a title wider than the field wraps onto further lines of a
    /// read-only multi-line field (as many as the words need) in place of running out of it.
    void setWrapsTitle(bool wraps) { m_wrapsTitle = wraps; }
    /// The lines the words of `title` take in a field `width` pixels wide.
    int titleLines(const wxString& title, int width) const;
    /// The least width of the control at which `label` takes at most `lines` lines of a field
    /// that wraps.
    int getWidthToFitLabelInLines(const wxString& label, int lines) const;
    /// A title that wraps takes as many lines as the control's `width` needs for it.
    void fitTitleToWidth(int width);
    void fitTextWidthToOptions();
    int getWidestOptionTextWidth() const;
    int getWidthToFitLabel(const wxString& label) const;
    int getWidthToFitSelectedLabel() const;

protected:
    wxSize DoGetBestSize() const override;

private:
    void onCharHook(wxKeyEvent& event);
    SlotResult onHardSelectedOption(DropDownPopupActionSlotData data);
    SlotResult onSoftSelectedOption(DropDownPopupActionSlotData data);
    SlotResult onCancelledPopup(Q7DialogActionSlotData data);
    void showTitle(DropDownOption* option, bool caretAtEnd);
    void closePopupWithOk();
    void sendToParent(wxCommandEvent& event, bool queued);
    int textWidth(const wxString& text) const;
    void setTitleLines(int lines);
    int wrapMargin() const;

    BaseSize<int> m_heightBase;
    DropDownTypeAhead m_typeAhead;
    std::vector<DropDownOption*> m_options;
    DropDownOption* m_selectedOption = nullptr;
    DropDownOption* m_pendingOption = nullptr;
    Q7TextCtrl* m_textCtrl = nullptr;
    Q7Button* m_button = nullptr;
    DropDownPopup* m_popup = nullptr;
    int m_shownOptions = 10;
    int* m_buttonWidth = nullptr;
    int* m_height = nullptr;
    bool m_autoFitTextWidth = false;
    bool m_wrapsTitle = false;
    bool m_cancelling = false;
    std::vector<boost::signals2::scoped_connection> m_connections;
};
