#pragma once

#include "gui/painted/ScaledPainted.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/styles/FontName.h"
#include "gui/theming/Theme.h"

#include <wx/colour.h>
#include <wx/string.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Memoable;
class Q7ImageResource;
class Styles;

/// The painted row of one project entity. From left to right: an optional level indentation,
/// an optional collapse button, an optional colour bar, the main area (background, label with
/// "<em>" emphasis, right-aligned item count, optional tag) and a run of small icons, of which
/// the last may be the close box. Subclasses say what the row shows; the base lays the row out
/// and draws it. Flags that decide which inner scopes exist (colour bar, its exposure, the
/// collapse room) are set before the first layout. Main thread only.
class PaintedEntity : public IntScaledPainted {
public:
    /// One icon of the icon run.
    struct EntityIcon {
        ScopeId id = 0;
        Q7ImageResource* imageDark = nullptr;
        Q7ImageResource* imageLight = nullptr;
        /// A text key; empty for no tool tip.
        wxString toolTipKey;
        Q7ImageResource* current = nullptr;
        InnerScope* scope = nullptr;
        /// The x offset of the image centre inside the icon's scope rectangle.
        int imageCentre = 0;
    };

    /// With its own `EntityStyles` of `theme`, standard height the item height.
    PaintedEntity(bool withClose, Theme theme);
    /// On the caller's `styles` (not changed; its theme becomes the row's).
    PaintedEntity(Styles* styles, bool withClose);
    /// Carries the icons, the colour bar flags, with count and maximum lines; every other
    /// setting starts at its default.
    PaintedEntity(const PaintedEntity& other);
    ~PaintedEntity() override;

    /// The label, which may contain "<em>" and "</em>" markers.
    virtual wxString getLabel() const = 0;
    /// The entity behind the row; empty when none.
    virtual std::shared_ptr<Memoable> getMemoableShPtr() const = 0;
    std::weak_ptr<Memoable> getMemoableWPtr() const { return getMemoableShPtr(); }

    /// The record whose foreground colours the emphasised parts of the label.
    Styles* getEmphasisStyles() const { return m_emphasisStyles.get(); }

    // Icons. The close box (5001), when present, is always last.
    void addIcon(ScopeId id, Q7ImageResource* imageDark, Q7ImageResource* imageLight,
                 const wxString& toolTipKey);
    void removeIcon(ScopeId id);
    bool hasIcon(ScopeId id) const { return findIcon(id) != nullptr; }
    EntityIcon* findIcon(ScopeId id);
    const EntityIcon* findIcon(ScopeId id) const;
    const std::vector<EntityIcon>& getIcons() const { return m_icons; }
    void setIconImages(ScopeId id, Q7ImageResource* imageDark, Q7ImageResource* imageLight);
    void setIconToolTipKey(ScopeId id, const wxString& key);
    void setWithClose(bool withClose);
    bool isWithClose() const { return hasIcon(ENTITY_SCOPE_CLOSE); }
    /// The room of the icon run: 0 without icons.
    int iconsWidth() const;
    int iconLeadingPad() const;
    int iconTrailingPad() const;
    /// Places the icon scopes from `x` on, in order.
    void layoutIcons(int x, int y);

    // Item count.
    void setWithCount(bool withCount) { m_withCount = withCount; }
    bool isWithCount() const { return m_withCount; }
    /// With count set: asks `useProvideItemCount` and stores the number and its text. Does not
    /// mark the row dirty.
    void updateItemCount();
    unsigned getItemCount() const { return m_itemCount; }
    const wxString& getCountText() const { return m_countText; }
    /// The room the count text takes in the label font on `dc`: it depends only on the
    /// number of digits, so that counts of one length line up.
    wxSize countExtent(wxDC& dc) const;

    // Level.
    void setLevel(unsigned level) { m_level = level; }
    unsigned getLevel() const { return m_level; }
    void updateLevel() { m_level = useProvideLevel(); }
    void setWithLevelIndent(bool on) { m_withLevelIndent = on; }
    bool isWithLevelIndent() const { return m_withLevelIndent; }
    int getIndent() const { return m_indent; }
    /// The indent of a row at `level` with indent steps of `step` in a row `room` wide (-1:
    /// unknown): a whole step for each of the first levels, a third of one for each deeper
    /// level, and never more than two fifths of the room, so that a row nested deep keeps its
    /// name in view.
    static int levelIndent(unsigned level, int step, int room);

    // Collapse.
    void setWithCollapsible(bool on) { m_withCollapsible = on; }
    bool isWithCollapsible() const { return m_withCollapsible; }
    void setCollapsible(bool on) { m_collapsible = on; }
    bool isCollapsible() const { return m_collapsible; }
    /// Whether the state changed; a change marks the row dirty.
    bool setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }
    int getScalableCollapsibleWidth() const { return *m_collapsibleWidth; }

    // Colour bar.
    void setWithColorBar(bool on) { m_withColorBar = on; }
    bool isWithColorBar() const { return m_withColorBar; }
    /// The bar becomes a hit-testable scope and drag handle of its own.
    void setExposeColorBarScope(bool on) { m_exposeColorBarScope = on; }
    bool isExposeColorBarScope() const { return m_exposeColorBarScope; }

    /// A short text drawn after the label, or at the right edge with `wxALIGN_RIGHT`.
    void setTag(const wxString& tag) { m_tag = tag; }
    const wxString& getTag() const { return m_tag; }
    void setTagAlignment(int alignment) { m_tagAlignment = alignment; }
    /// A one-line label too long for its room is cut in the middle instead of at its end,
    /// keeping in sight its end and every place where it first differs from the names around
    /// it (`places`, see `GuiUtils::distinctPlaces` and `GuiUtils::cutStringInMiddle`): names
    /// that share long beginnings, or differ in two places, stay told apart.
    void setCutInMiddle(bool cut) { m_cutInMiddle = cut; }
    void setDistinctPlaces(std::vector<std::size_t> places)
    {
        m_distinctPlaces = std::move(places);
    }
    const std::vector<std::size_t>& getDistinctPlaces() const { return m_distinctPlaces; }
    void setMaxLines(unsigned lines) { m_maxLines = lines; }
    unsigned getEffectiveLines() const { return m_effectiveLines; }
    void setParentColour(const wxColour& colour) { m_parentColour = colour; }
    const wxColour& getParentColour() const { return m_parentColour; }

    /// A panel's hover tool bar covers the last `width` pixels of `entity` (the row under the
    /// pointer, one at a time; null for none): its label is cut to the room left of the bar.
    static void setCoveredByToolBar(PaintedEntity* entity, int width);
    static bool isAnyCoveredByToolBar() { return s_covered != nullptr; }
    bool isCoveredByToolBar() const { return s_covered == this; }

    /// Sets the maximum exposed scope count to the icons plus 4.
    void updateMaxExposedScopeCount();

    void useApplyTheme(Theme theme) override;

protected:
    LayoutResult useLayout(double scale, ElementStyle style, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void useDraw(const InnerScope& scope) override;
    std::optional<wxString> useProvideToolTip(ScopeId id) override;
    void useDefineInnerScopes() override;

    /// Draws count, label and tag into the label rectangle (main-area coordinates).
    virtual void drawLabel(const InnerScope& labelScope);
    /// Default: red.
    virtual wxColour useProvideColorBarColor();
    /// Default: 0.
    virtual unsigned useProvideItemCount();
    /// Default: 0.
    virtual unsigned useProvideLevel();
    /// Default: true.
    virtual bool shouldDrawTag() const;

    /// The font of the label (the styles' named font).
    const wxFont& labelFont() const;
    /// Draws the label on its lines within `maxWidth` (-1 for no limit) in the context's font
    /// and colour; the extent drawn.
    wxSize drawLabelText(wxDC* dc, const wxString& label, const wxPoint& at, int maxWidth,
                         int lines);
    /// The colour of the tag: the styles' disabled colour where it reads on `background` (an
    /// opaque colour), else `foreground`. The tag says what the user must read (a job's state),
    /// whatever the role of its colour.
    wxColour tagColour(const wxColour& foreground, const wxColour& background) const;
    /// The label rectangle of the last layout.
    InnerScope* getLabelScope() const { return m_labelScope; }
    /// The row's main rectangle of the last layout (label, icons and padding).
    InnerScope* getMainScope() const { return m_mainScope; }

private:
    /// The row a hover tool bar covers, and how much of it.
    static PaintedEntity* s_covered;
    static int s_coveredWidth;

    void init(bool withClose);
    void registerSizes(const PaintedEntity* source);
    void chooseIconImage(EntityIcon& icon) const;
    void addIconScope(EntityIcon& icon);

    std::unique_ptr<Styles> m_emphasisStyles;
    InnerScope* m_mainScope = nullptr;
    InnerScope* m_labelScope = nullptr;
    InnerScope* m_collapseScope = nullptr;
    InnerScope* m_colorBarScope = nullptr;
    InnerScope* m_indentScope = nullptr;
    wxString m_tag;
    FontName m_tagFont = FONT_29;
    int m_tagAlignment = 0;
    bool m_cutInMiddle = false;
    std::vector<std::size_t> m_distinctPlaces;
    bool m_withColorBar = false;
    bool m_exposeColorBarScope = false;
    std::vector<EntityIcon> m_icons;
    unsigned m_maxLines = 1;
    unsigned m_effectiveLines = 1;
    bool m_withCount = false;
    unsigned m_itemCount = 0;
    wxString m_countText;
    unsigned m_level = 0;
    int m_indent = 0;
    bool m_withLevelIndent = false;
    bool m_withCollapsible = false;
    bool m_collapsible = false;
    bool m_collapsed = true;
    wxColour m_parentColour;
    int* m_collapsibleWidth = nullptr;
    int* m_itemHeight = nullptr;
    int* m_iconWidth = nullptr;
    int* m_iconSpace = nullptr;
};
