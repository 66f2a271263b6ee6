#pragma once

#include "data/StyleList.h"
#include "utils/timestamp/Timestamp.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <list>
#include <memory>
#include <utility>
#include <vector>

class Person;
class wxBitmap;
class wxDC;
class wxFont;

/// One token of a styled text: its characters, character style bits, colours, the colours of
/// its ten coding underline rows, its measured size, its kerning against the next token and an
/// optional bitmap of the token drawn once. Tokens live in shared pointers and may be shared
/// between the styled texts of consecutive renderings. Main thread only.
///
/// Measuring goes through the editor's own text size cache (`EditorTextSizes`), so a token's
/// size is that of measuring its text but a text measured once in a font is not measured again.
/// After measuring, the font selected in the device context is unspecified.
class StyledToken {
public:
    using Ptr = std::shared_ptr<StyledToken>;
    using List = std::list<Ptr>;

    /// Coding underline rows per token.
    static constexpr int UL_ROWS = 10;
    using UlRows = std::array<wxColour, UL_ROWS>;
    /// Tab stops lie at the multiples of this many pixels from the line start.
    static constexpr int TAB_STOP = 60;

    StyledToken() = default;
    explicit StyledToken(const wxString& text) : m_text(text) {}
    /// Takes the characters of `text` over without copying them; `text` is left empty.
    explicit StyledToken(wxString&& text) { m_text.swap(text); }
    /// Copies every field, measurements included; the bitmap is shared, not copied.
    StyledToken(const StyledToken& other) = default;
    StyledToken& operator=(const StyledToken& other) = default;
    virtual ~StyledToken() = default;

    const wxString& getText() const { return m_text; }
    Style getStyle() const { return static_cast<Style>(m_style); }
    /// ORs style bits into the token's bits.
    void addStyle(Style style) { m_style |= static_cast<int>(style); }
    const wxColour& getBgColour() const { return m_paint ? m_paint->bgColour : noColour(); }
    void setBgColour(const wxColour& colour) { ownPaint().bgColour = colour; }
    const wxColour& getTextColour() const { return m_paint ? m_paint->textColour : noColour(); }
    void setTextColour(const wxColour& colour) { ownPaint().textColour = colour; }
    /// The underline colour of a row 0 to 9; null when the row is free.
    const wxColour& getUlClr(int row) const { return getUlClrs().at(static_cast<size_t>(row)); }
    const UlRows& getUlClrs() const
    {
        return m_paint && m_paint->ulClrs ? *m_paint->ulClrs : noUlClrs();
    }

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getKerning() const { return m_kerning; }
    /// Takes over a size measured elsewhere (a token with the same render attributes).
    void setSize(int width, int height)
    {
        m_width = width;
        m_height = height;
    }
    void setKerning(int kerning) { m_kerning = kerning; }
    const std::shared_ptr<wxBitmap>& getCache() const
    {
        return m_paint ? m_paint->cache : noCache();
    }
    void setCache(const std::shared_ptr<wxBitmap>& cache)
    {
        if (cache || (m_paint && m_paint->cache)) {
            ownPaint().cache = cache;
        }
    }

    /// Cuts the token after its first `n` characters and returns the rest as a new token with
    /// the same style and colours and no measurements; this token keeps the first `n`
    /// characters and becomes unmeasured (its bitmap is left as it was).
    Ptr splitTokenOn(int n);
    /// Replaces the text and makes the token unmeasured.
    void resetText(const wxString& text);
    /// A plain, unmeasured token of `text` typed between this token and `other` (none at an end
    /// of the text): this token's style bits and text colour, and of its background and
    /// underline rows those that `other` shows as well, since only a passage that goes on across
    /// the insertion takes the typed characters in.
    Ptr typedBeside(const wxString& text, const StyledToken* other) const;

    /// Same text and style, and both plain tokens: sizes may be shared, colours do not matter.
    virtual bool hasSameRenderAttr(const StyledToken& other) const;
    bool hasSameColourAttr(const StyledToken& other) const;
    /// Measures the token in `font` (already zoomed and styled). Monospace: the context's
    /// character height and character width times the character count (a tab counts as one).
    /// Proportional: the text's extent, except that a lone tab gets width -1 (the tab stop
    /// decides).
    virtual void calcAndSetWidth(wxDC* dc, wxFont* font, bool monospace);
    int getVisibleCharCount();
    int getRealCharCount() const { return static_cast<int>(m_text.length()); }
    bool isTab() const;
    bool endsOnTab() const;
    /// The last character is a delimiter; false for an empty token.
    bool isWordEnd() const;
    /// The pixels the pair with `next` is narrower when drawn as one string; 0 after a word end,
    /// for timestamp and speaker tokens, before a lone tab and in monospace mode.
    void calcAndSetKerning(wxDC* dc, const StyledToken& next, wxFont* font, bool monospace);
    /// Draws the token once into a masked bitmap (`getCache`) with `font`, which carries the
    /// token's zoom and style. Nothing for empty, tab, timestamp, speaker or unmeasured tokens.
    void calcCache(const wxFont& font);
    /// Stores an underline colour in a row and returns the row used. A row above 9 is ignored
    /// and returned; a negative row takes the first free one (-1 when none is free).
    int addUlClr(int row, const wxColour& colour);
    virtual bool hasTimeStamp() const { return false; }
    virtual bool hasPerson() const { return false; }
    /// The pixel width of the first `n` characters (for caret placement); 0 for a lone tab or
    /// a negative `n`.
    int getWidthOnLength(wxDC* dc, int n, wxFont* font, bool monospace) const;

    /// Makes `font` carry the bold, italic, strikethrough and underline bits of `style`.
    static void setStyleToFont(wxFont* font, Style style);
    /// The size of the run [first, last) starting at `x`: widths less kerning; a lone tab that
    /// ends the run ends it at the next tab stop.
    static wxSize getDimensionOfTokens(List::const_iterator first, List::const_iterator last,
                                       int x);
    static int getCharCountOfTokens(const std::vector<Ptr>& tokens);

    /// Text, style, both colours and underline colours; measurements are not compared.
    virtual bool operator==(const StyledToken& other) const;
    virtual bool operator!=(const StyledToken& other) const { return !(*this == other); }

protected:
    /// Makes the token unmeasured.
    void resetMeasurements();
    /// The size of `characters` characters of the context's character width in `font`.
    void measureMonospace(wxDC& dc, const wxFont& font, int characters);
    /// Every row free.
    static const UlRows& noUlClrs();
    static const wxColour& noColour();
    static const std::shared_ptr<wxBitmap>& noCache();

    /// What most tokens of a long text never get: colours, underline rows and a bitmap. Kept
    /// apart so a plain token stays small; shared by copies until one of them changes it.
    struct Paint {
        wxColour bgColour;
        wxColour textColour;
        /// Null while every row is free; shared by the parts of a split token until one of them
        /// changes a row.
        std::shared_ptr<UlRows> ulClrs;
        std::shared_ptr<wxBitmap> cache;
    };
    /// The token's own paint attributes, created or unshared first.
    Paint& ownPaint();

    wxString m_text;
    /// Null while the token has no colour, underline or bitmap.
    std::shared_ptr<Paint> m_paint;
    int m_style = 0;
    int m_width = 0;
    int m_height = 0;
    int m_kerning = 0;
};

/// The speaker placeholder of a transcript, shown as the speaker's name and a colon in bold.
class PersonToken : public StyledToken {
public:
    PersonToken();
    explicit PersonToken(const std::shared_ptr<Person>& person);

    const std::shared_ptr<Person>& getPerson() const { return m_person; }
    /// The name followed by ": "; "?: " without a person.
    wxString getDisplayString() const;
    /// Replaces the person and measures again (proportional).
    void setPerson(wxDC* dc, const std::shared_ptr<Person>& person, wxFont& font);
    /// Measures (with `measureOnly`) and, unless `measureOnly`, draws the name in the bold form
    /// of `font` at `point` in the context's text colour; `highlight` puts it on an orange box
    /// of the name's size in this context. `font` is selected again afterwards.
    void render(wxDC* dc, bool measureOnly, wxFont& font, const wxPoint& point, bool highlight);

    /// Never shares measurements: the name may have changed.
    bool hasSameRenderAttr(const StyledToken& other) const override;
    void calcAndSetWidth(wxDC* dc, wxFont* font, bool monospace) override;
    bool hasPerson() const override { return true; }

    /// The same person object.
    bool operator==(const PersonToken& other) const { return m_person == other.m_person; }
    bool operator!=(const PersonToken& other) const { return !(*this == other); }
    using StyledToken::operator==;
    using StyledToken::operator!=;

private:
    std::shared_ptr<Person> m_person;
};

/// The timestamp placeholder of a transcript, shown as the media time in the configured format.
class TimestampToken : public StyledToken {
public:
    TimestampToken();
    /// Takes a copy of `timestamp` rendered in the configured format; a null timestamp (no
    /// timestamp at the placeholder) keeps its empty text.
    explicit TimestampToken(const Timestamp& timestamp);

    const Timestamp& getTimestamp() const { return m_timestamp; }
    /// Takes the timestamp in the configured format and measures it in `font`.
    void setTimestamp(wxDC* dc, const Timestamp& timestamp, wxFont& font);

    /// Another timestamp token with the same time and rendered text.
    bool hasSameRenderAttr(const StyledToken& other) const override;
    void calcAndSetWidth(wxDC* dc, wxFont* font, bool monospace) override;
    bool hasTimeStamp() const override { return true; }

    /// The rendered texts are equal.
    bool operator==(const TimestampToken& other) const;
    bool operator!=(const TimestampToken& other) const { return !(*this == other); }
    using StyledToken::operator==;
    using StyledToken::operator!=;

private:
    void applyConfiguredFormat();

    Timestamp m_timestamp;
};
