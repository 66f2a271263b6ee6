#pragma once

#include "gui/controls/Q7ButtonActionObserveable.h"
#include "gui/ppi/PPISupport.h"

#include <wx/colour.h>
#include <wx/panel.h>

#include <functional>

class Q7Button;
class Q7ExtendedLabel;
class wxPaintEvent;

/// A coloured message strip above a page's content that reports the outcome of an action: light
/// green with a green frame for a success, light red with a red frame for a failure. It holds a
/// multi-line label and a close box, is created hidden and stays until `hideFeedback` or the
/// close box hides it. After every show and hide the visibility callback runs, so that the owner
/// can lay its page out again. Main thread only.
class FeedbackBanner : public wxPanel, public PPISupport {
public:
    enum class Severity : int {
        SUCCESS = 0,
        FAILED = 1,
    };

    explicit FeedbackBanner(wxWindow* parent);
    ~FeedbackBanner() override;

    /// A built, hidden banner: the way banners are made.
    static FeedbackBanner* create(wxWindow* parent);

    /// Colours of `severity`, the text, shown, parent laid out; the callback runs every time.
    void showFeedback(const wxString& text, Severity severity);
    /// Hides a shown banner, lays the parent out and runs the callback; nothing when hidden.
    void hideFeedback();
    void setOnVisibilityChanged(std::function<void()> callback)
    {
        m_onVisibilityChanged = std::move(callback);
    }
    /// Runs the callback when one is set.
    void notifyVisibilityChanged();
    /// The background and frame colours of `severity`, passed on to the label and close box.
    void applySeverity(Severity severity);

    Q7ExtendedLabel* getLabel() const { return m_label; }
    Q7Button* getCloseButton() const { return m_closeButton; }
    const wxColour& getBorderColour() const { return m_borderColour; }

private:
    void buildUi();
    void onPaint(wxPaintEvent& event);
    SlotResult onCloseButton(Q7ButtonActionSlotData data);
    /// Hides the banner, lays the parent out and runs the callback.
    void hideShown();

    Q7ExtendedLabel* m_label = nullptr;
    Q7Button* m_closeButton = nullptr;
    wxColour m_borderColour;
    std::function<void()> m_onVisibilityChanged;
};
