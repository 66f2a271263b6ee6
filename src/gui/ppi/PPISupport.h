#pragma once

#include "gui/scaling/BaseSize.h"
#include "gui/scaling/ElementStyleAwareness.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/StylesSupport.h"

#include <wx/panel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <atomic>
#include <cstddef>
#include <list>
#include <map>
#include <utility>
#include <vector>

class Styles;
class wxDC;
class wxDPIChangedEvent;
class wxSizer;
class wxSizerItem;

/// The mixin through which a window gets scaled sizes: its own style record and adopted shared
/// ones, four registries of scaled values (int, wxSize, wxPoint, wxString), scaled sizer spacers
/// and borders and panel sizes, and the reaction to element-style changes. A window builds it in
/// its constructor, registers its sizes and then calls `updatePPI()`; registering a size that
/// differs per element style makes the window follow element-style changes.
///
/// The scale applied here stays 1.0 (the toolkit works in logical pixels); what changes sizes at
/// run time is the element style. Shared style records of destroyed windows are kept until
/// `cleanUp` at shut-down. Main thread only.
class PPISupport : public ElementStyleAwareness,
                   public StylesSupport,
                   public ScalingSizes<int>,
                   public ScalingSizes<wxSize>,
                   public ScalingSizes<wxPoint>,
                   public ScalingSizes<wxString> {
public:
    /// Diagnostics of the GUI resources of the process.
    struct GUIRessourceInfo {
        int silentDCs = 0;
        int fontObjects = 0;
        std::size_t cachedBitmaps = 0;
        std::size_t cachedBrushes = 0;
        std::size_t cachedPens = 0;

        /// Five log lines: silent DCs, cached bitmaps, brushes, pens, font objects.
        void log() const;
    };

    /// The id of the main window.
    static constexpr int MAIN_FRAME_ID = 100;

    /// A support without a window; `styles` is owned unless shared.
    explicit PPISupport(Styles* styles);
    /// The support of `window`; `styles` is owned unless shared.
    PPISupport(wxWeakRef<wxWindow> window, Styles* styles);
    PPISupport(const PPISupport&) = delete;
    PPISupport& operator=(const PPISupport&) = delete;
    /// Detaches the scalable sizer items, hands the shared style records to the garbage list
    /// (deleted by `cleanUp`) and deletes an owned silent DC.
    ~PPISupport() override;

    /// Limits the scale to 1..8 once.
    void init();

    // Shared style records.
    /// A new default record, adopted with `addStyles`.
    Styles* createStyles();
    /// Marks the record shared, applies its theme again and adopts it; returns it.
    Styles* addStyles(Styles* styles);
    /// Removes every occurrence of the record (not deleted); false when it was not adopted.
    bool removeStyles(Styles* styles);
    /// Moves the adopted records to the garbage list.
    void disposeSharedStyles();
    /// Deletes the garbage list's records; the shut-down step "PPI".
    static void cleanUp();
    const std::list<Styles*>& getSharedStyles() const { return m_sharedStyles; }

    // Scaling.
    /// Rescales the own and shared style records, the four registries, spacers, borders and
    /// panels; nothing when `factor` and `style` are those in force.
    void scale(double factor, ElementStyle style) override;
    /// Applies the current scale and element style to the whole window, then `updateSizes`.
    void updatePPI();
    void updateSizesAndInvalidate();
    virtual double determineScale() const { return m_ppiScale; }
    bool hasDpiScale() const { return m_ppiScale > 1.0; }
    /// The display scale of the window, measured with the silent DC.
    double determineLinuxScale();
    void scaleStyles(double factor);
    void scaleSpacers();
    void scaleBorderItems();
    void scalePanels();
    /// Posts a size event to the window when its parent's sizer holds it.
    void layoutAfterScaling();
    /// The hook in which a window recomputes what it derives from its scaled cells.
    virtual void updateSizes() {}
    /// Called before the rescaling of a display-resolution change.
    virtual void afterPPIChanged() {}

    /// The current element style (the one this window follows).
    ElementStyle getElementStyle() const { return ElementStyleAwareness::getElementStyle(); }

    // Scaled values. Each `add` returns the cell of the scaled value, rewritten on every
    // rescaling; a base size with per-style values makes the window follow element styles.
    int* addScalableSize(const BaseSize<int>& base) override;
    void updateScalableSize(int* cell, const BaseSize<int>& base) override;
    wxSize* addScalableSize(const BaseSize<wxSize>& base) override;
    void updateScalableSize(wxSize* cell, const BaseSize<wxSize>& base) override;
    wxPoint* addScalableSize(const BaseSize<wxPoint>& base) override;
    void updateScalableSize(wxPoint* cell, const BaseSize<wxPoint>& base) override;
    wxString* addScalableSize(const BaseSize<wxString>& base) override;
    void updateScalableSize(wxString* cell, const BaseSize<wxString>& base) override;
    /// A copy of the base registered for an int cell.
    BaseSize<int> getScalableBaseSize(int* cell) const;

    // Sizer items.
    /// Adds a spacer of the scaled size to `sizer` and registers it.
    wxSizerItem* addScalableSpacer(wxSizer* sizer, const BaseSize<int>& size);
    /// Registers an existing spacer item of `sizer` (along the box sizer's orientation).
    wxSizerItem* addScalableSpacer(wxSizer* sizer, wxSizerItem* item, const BaseSize<int>& size);
    /// Inserts a square spacer of the scaled size at `index` and registers it.
    wxSizerItem* insertScalableSpacer(wxSizer* sizer, int index, const BaseSize<int>& size);
    /// Gives a registered spacer a new base size and rescales it; others are ignored.
    void updateScalableSpacer(wxSizerItem* item, const BaseSize<int>& size);
    /// Rescales a registered spacer with its recorded base size and orientation.
    void scaleSpacer(wxSizerItem* item);
    /// Rescales a spacer: (0, v) along a vertical orientation, else (v, 0); a hidden spacer
    /// stays hidden.
    void scaleSpacer(wxSizerItem* item, const BaseSize<int>& size, int orientation);
    /// Sets the item's border to the scaled size now and on every rescaling.
    void addScalableBorderItem(wxSizerItem* item, const BaseSize<int>& border);
    void removeScalableBorderItem(wxSizerItem* item);
    /// Sizes the panel (size and minimum size) now and on every rescaling; a panel registered
    /// before keeps its first base size. A destroyed panel is dropped at the next rescaling.
    void addScalablePanel(wxPanel* panel, const BaseSize<wxSize>& size);

    // Element-style changes (see ElementStyleAwarenessController).
    void beforeElementStyleChange(const ElementStyleEvent& event) override;
    void onElementStyleChange(const ElementStyleEvent& event) override;
    void afterElementStyleChange(const ElementStyleEvent& event) override;

    // Display-resolution changes.
    virtual void onPPIChanged(wxDPIChangedEvent& event);
    void handlePPIChangedMSW();
    /// Not needed here: the toolkit reports logical pixels, so the event is not bound.
    void activatePPIEventHandlingMSW() {}
    void updateContentScaleFactorMSW() {}

    // Silent DC for measuring text.
    /// The window's silent DC, created (and counted) on demand; null without a live window.
    wxDC* getSilentDc() const;
    /// Deletes an owned silent DC.
    void deleteSilentDC();
    /// Uses `dc` (not owned) as the silent DC.
    void setSilentDc(wxDC* dc);
    static int getSilentDCCount() { return s_silentDCCount.load(); }

    static GUIRessourceInfo getGUIResourceInfo();
    static void logGUIResourceInfo();

    static double getMainFrameContentScaleFactor() { return s_mainFrameContentScaleFactor; }

    /// The window; null without one or once destroyed.
    wxWindow* getWindow() const { return m_window.get(); }
    bool isInitialized() const { return m_initialized; }
    bool isStyleChangeSkipped() const { return m_styleChangeSkipped.load(); }
    /// The scaling guard: true when it was clear (and is now taken).
    bool tryLockScaling();
    void unlockScaling() { m_scalingBusy = false; }
    bool isScalingLocked() const { return m_scalingBusy; }

private:
    void enableAutoUpdateFor(bool styled);

    bool m_initialized = false;
    wxWeakRef<wxWindow> m_window;
    wxWeakRef<wxWindow> m_mainFrame;
    bool m_scalingBusy = false;
    std::atomic<bool> m_styleChangeSkipped{false};
    double m_ppiScale = 1.0;
    bool m_dpiEventBound = false;
    mutable wxDC* m_silentDc = nullptr;
    bool m_silentDcExternal = false;
    std::vector<wxSizerItem*>* m_scalableSpacers;
    std::vector<wxSizerItem*>* m_scalableBorderItems;
    /// By panel address; the weak reference tells whether the panel still exists.
    std::map<wxPanel*, std::pair<wxWeakRef<wxPanel>, BaseSize<wxSize>>> m_scalablePanels;
    std::list<Styles*> m_sharedStyles;

    static double s_mainFrameContentScaleFactor;
    static bool s_mainFrameContentScaleFactorDetected;
    static std::atomic<int> s_silentDCCount;
    static std::list<Styles*> s_garbage;
};
