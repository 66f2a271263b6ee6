#pragma once

#include "gui/painted/LayoutSupport.h"
#include "gui/painted/PaintedDrawingSupport.h"

#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class Q7ImageResource;

/// The base of every painted element: a layout item that draws itself and carries the
/// interaction state the canvas needs (selected, focused, interactive, visible, hovered scopes),
/// tool tips, cursor choice, an optional hosted native window (not owned) and a quarter-turn
/// rotation of its content. Subclasses decide through the `use...` hooks. Main thread only.
class Painted : public PaintedDrawingSupport, public LayoutSupport {
public:
    /// The flag bits of `getFlags`.
    enum Flag : std::uint8_t { SELECTED = 1, FOCUSED = 2, INTERACTIVE = 4, VISIBLE = 8 };

    Painted();
    /// Adopts `styles` (deleted with the element unless shared).
    explicit Painted(Styles* styles);
    /// Hosts `window` (weak reference; null hosts nothing).
    explicit Painted(wxWindow* window);
    /// The layout-item copy plus the tool tips; not selected, focused or hovered, visible and
    /// interactive, without window.
    Painted(const Painted& other);
    ~Painted() override;

    PGFItemType getType() const override { return PGFItemType::PAINTED; }
    Painted* clone() const override;
    bool operator==(const Painted& other) const { return getId() == other.getId(); }

    using PaintedDrawingSupport::draw;
    /// Draws the exposed scope `id` unless the element is invisible; turns the content by a
    /// quarter for a rotation of -90.
    void draw(ScopeId id) override;

    virtual bool setSelected(bool selected);
    bool isSelected() const { return (m_flags & SELECTED) != 0; }
    bool setVisible(bool visible);
    bool isVisible() const { return (m_flags & VISIBLE) != 0; }
    bool isFocused() const { return (m_flags & FOCUSED) != 0; }
    void setFocused(bool focused) { setFlag(FOCUSED, focused); }
    bool isInteractive() const { return (m_flags & INTERACTIVE) != 0; }
    void setInteractive(bool interactive) { setFlag(INTERACTIVE, interactive); }
    void setBackgroundColour(const wxColour& colour);
    void setForegroundColour(const wxColour& colour);

    /// Adds the id to the hovered scopes, then calls `useSetHover`.
    void setHovered(ScopeId id);
    /// Adds the id without the hook.
    void addHover(ScopeId id);
    /// Forgets every hovered scope, then calls `useUnsetHover`.
    void unsetHoveredScope();
    bool isHovered(ScopeId id) const;
    bool isHovered(const InnerScope* scope) const;

    void setToolTip(const wxString& text);
    void setDisabledToolTip(const wxString& text);
    const wxString& getToolTip() const;
    const wxString& getDisabledToolTip() const;
    /// The tool tip of the scope at `position` (relative to the scope).
    std::optional<wxString> provideToolTip(ScopeId id, const wxPoint& position);
    /// The `Styles` cursor when set, else what the hooks give.
    std::optional<wxCursor> provideCursor(ScopeId id, const wxPoint& position);

    /// The position turned with the content for a rotation of exactly -90.
    wxPoint transformRelPos(const InnerScope& scope, const wxPoint& position) const;
    /// A copy of `a` with its rectangle relative to `b`'s.
    static InnerScope toScopePos(const InnerScope& a, const InnerScope& b);

    bool hasWindow() const;
    wxWindow* getWindow() const;
    /// Moves and sizes a live hosted window in client coordinates; an unchanged window is not
    /// touched.
    virtual void setWindowRect(const wxRect& rect);

    void scale(double factor, ElementStyle style) override;
    /// Sets the flag and, when it was clear, marks the containing sizer.
    void markDirty() override;

    // Drawing helpers and state colours.
    void drawBackground(const wxRect& rect, ScopeId id, int squareSides) const;
    wxRect fromPaddingRect(const wxRect& rect) const;
    wxRect toPaddingRect(const wxRect& rect) const;
    wxColour determineBackgroundColor(ScopeId id) const;
    wxColour determineBackgroundColor(Styles* styles, ScopeId id, bool checkDisabled,
                                      bool checkDisabledAndSelected, bool checkDragging,
                                      bool checkHovered, bool checkSelected) const;
    wxColour determineForegroundColor(ScopeId id) const;
    wxColour determineForegroundColor(Styles* styles, ScopeId id, bool checkDisabled,
                                      bool checkDisabledAndSelected, bool checkHovered,
                                      bool checkSelected) const;
    wxColour determineBorderColor(ScopeId id) const;
    int determineOpacity(ScopeId id) const;
    int determineOpacity(Styles* styles, ScopeId id, bool checkDisabled, bool checkHovered,
                         bool checkSelected) const;
    void drawImage(const InnerScope& scope, Q7ImageResource* image,
                   const BaseSize<wxSize>& size) const;
    void drawImage(const InnerScope& scope, Q7ImageResource* image, const wxSize& size) const;

    /// Swaps width and height of both boundaries for a non-zero rotation.
    void applyRotation(Boundaries& outer, Boundaries& inner) const;
    /// Turns the scopes and swaps the boundaries of a result with a full scope, for a non-zero
    /// rotation.
    void applyRotation(LayoutResult& result) const;

protected:
    /// Draws one scope, given as a copy at (0, 0); by default the background of the full scope.
    virtual void useDraw(const InnerScope& scope);
    virtual std::optional<wxString> useProvideToolTip(ScopeId id);
    virtual std::optional<wxString> useProvideToolTip(const InnerScope& scope,
                                                      const wxPoint& position);
    virtual std::optional<wxCursor> useProvideCursor(ScopeId id);
    virtual std::optional<wxCursor> useProvideCursor(const InnerScope& scope,
                                                     const wxPoint& position);
    virtual void useSetHover(ScopeId id);
    virtual void useUnsetHover();
    void addExposedScopes(LayoutResult& result) override;
    void useTransformBoundaries(Boundaries& outer, Boundaries& inner) override;
    void useTransformLayoutResult(LayoutResult& result) override;

private:
    struct ToolTips {
        wxString toolTip;
        wxString disabledToolTip;
    };

    void setFlag(Flag flag, bool on);
    /// A copy of the exposed scope moved to (0, 0); none when it is not exposed.
    std::optional<InnerScope> exposedScopeAtOrigin(ScopeId id) const;
    bool isRotatedQuarter() const;
    void setToolTipText(wxString ToolTips::*field, const wxString& text);

    std::unique_ptr<std::vector<int>> m_hoveredScopes;
    std::uint8_t m_flags = INTERACTIVE | VISIBLE;
    std::unique_ptr<ToolTips> m_toolTips;
    std::unique_ptr<wxWeakRef<wxWindow>> m_hostedWindow;
};
