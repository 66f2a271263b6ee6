/*
 * Builds, measures, splits, compares and draws the pieces of a styled text, with speaker and
 * timestamp placeholders as variants that show something other than their stored characters. A
 * token starts unmeasured; calcAndSetWidth fills in its size, and only then can calcCache draw a
 * bitmap or getDimensionOfTokens add up a run. Changing the text through resetText or splitTokenOn
 * zeroes the measurements, so measuring has to run again. Colours, underline rows and the bitmap
 * sit in a Paint that copies share, and the setters go through ownPaint so that a change stays
 * with one token.
 */
#include "gui/editor/StyledToken.h"

#include "data/Person.h"
#include "gui/editor/EditorTextSizes.h"
#include "gui/editor/TextRunPainter.h"
#include "gui/fonts/Fonts.h"
#include "gui/styles/Colours.h"
#include "gui/utils/CachedBrushList.h"
#include "gui/utils/CachedPenList.h"
#include "gui/utils/GuiUtils.h"
#include "utils/Definitions.h"
#include "utils/Tokenizer.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <algorithm>

namespace {

const wxUniChar TAB_CHAR('\t');

/// Draws `text` in `font`: the monospaced editor font character by character, others at once
/// with a kept layout (a speaker's name recurs in every turn of the view).
void drawInFont(wxDC& dc, const wxFont& font, const wxString& text, const wxPoint& point)
{
    // Only the face name is compared, so the monospaced face takes the per-character path at
    // whatever size or weight it is used.
    const wxFont* mono = Fonts::getFont(FONT_9);
    if (mono != nullptr && font.GetFaceName() == mono->GetFaceName()) {
        GuiUtils::drawMonoSpaceTextPerChar(dc, text, point);
    } else {
        TextRunPainter::draw(dc, text, point);
    }
}

}  // namespace

// The getters return references, so a token without paint needs an object that outlives the call;
// the static locals here and in the next two functions provide one.
const StyledToken::UlRows& StyledToken::noUlClrs()
{
    static const UlRows none{};
    return none;
}

const wxColour& StyledToken::noColour()
{
    static const wxColour none;
    return none;
}

const std::shared_ptr<wxBitmap>& StyledToken::noCache()
{
    static const std::shared_ptr<wxBitmap> none;
    return none;
}

// Copy on write: a missing Paint is created, one held by several tokens is cloned, and one held by
// this token alone is returned as it is. The clone is shallow, so its underline rows and bitmap
// are still the same objects as before; addUlClr therefore checks the rows separately.
StyledToken::Paint& StyledToken::ownPaint()
{
    if (!m_paint) {
        m_paint = std::make_shared<Paint>();
    } else if (m_paint.use_count() > 1) {
        m_paint = std::make_shared<Paint>(*m_paint);
    }
    return *m_paint;
}

void StyledToken::resetMeasurements()
{
    m_width = 0;
    m_height = 0;
    m_kerning = 0;
}

void StyledToken::measureMonospace(wxDC& dc, const wxFont& font, int characters)
{
    // The character metrics are those of the selected font, so it must be selected before they are
    // read.
    dc.SetFont(font);
    m_height = dc.GetCharHeight();
    m_width = dc.GetCharWidth() * characters;
}

StyledToken::Ptr StyledToken::splitTokenOn(int n)
{
    // Clamping makes out-of-range positions harmless: for "abc", 5 gives an empty rest and -1
    // moves all three characters into the rest.
    const size_t at = static_cast<size_t>(std::clamp(n, 0, getRealCharCount()));
    // The tail is taken out before m_text is truncated below. "Hello" split at 2 leaves "He" here
    // and returns "llo".
    auto rest = std::make_shared<StyledToken>(m_text.Mid(at));
    rest->m_style = m_style;
    if (m_paint && m_paint->cache) {
        // The rest takes the colours and rows, not the bitmap.
        rest->m_paint = std::make_shared<Paint>(*m_paint);
        rest->m_paint->cache.reset();
    } else {
        // Without a bitmap the Paint can simply be shared, null included; the first half to change
        // a colour gets its own copy through ownPaint.
        rest->m_paint = m_paint;
    }
    m_text.Truncate(at);
    resetMeasurements();
    return rest;
}

void StyledToken::resetText(const wxString& text)
{
    m_text = text;
    resetMeasurements();
}

StyledToken::Ptr StyledToken::typedBeside(const wxString& text, const StyledToken* other) const
{
    auto token = std::make_shared<StyledToken>(text);
    token->m_style = m_style;
    if (!m_paint) {
        return token;
    }
    Paint& paint = token->ownPaint();
    paint.textColour = m_paint->textColour;
    if (other == nullptr) {
        return token;
    }
    if (m_paint->bgColour.IsOk() && other->getBgColour() == m_paint->bgColour) {
        paint.bgColour = m_paint->bgColour;
    }
    // Rows are compared by index: a colour in row 2 here and in row 3 of the other token does not
    // carry over.
    if (m_paint->ulClrs) {
        UlRows rows = noUlClrs();
        bool any = false;
        for (std::size_t row = 0; row < rows.size(); ++row) {
            const wxColour& colour = (*m_paint->ulClrs)[row];
            if (colour.IsOk() && other->getUlClrs()[row] == colour) {
                rows[row] = colour;
                any = true;
            }
        }
        // When no row survives, ulClrs stays null, which is how a token with every row free is
        // stored.
        if (any) {
            paint.ulClrs = std::make_shared<UlRows>(rows);
        }
    }
    return token;
}

bool StyledToken::hasSameRenderAttr(const StyledToken& other) const
{
    // A placeholder of a plain token never borrows the size of a timestamp or speaker token.
    return !other.hasTimeStamp() && !other.hasPerson() && m_text == other.m_text &&
           m_style == other.m_style;
}

bool StyledToken::hasSameColourAttr(const StyledToken& other) const
{
    return getTextColour() == other.getTextColour() && getBgColour() == other.getBgColour();
}

void StyledToken::calcAndSetWidth(wxDC* dc, wxFont* font, bool monospace)
{
    if (dc == nullptr || font == nullptr) {
        return;
    }
    if (monospace) {
        measureMonospace(*dc, *font, getVisibleCharCount());
        return;
    }
    const wxSize size = EditorTextSizes::getTextExtent(*dc, *font, m_text);
    // Only the width is replaced for a lone tab; the height is still the measured one, so the tab
    // counts towards the line height.
    m_width = isTab() ? -1 : size.x;
    m_height = size.y;
}

int StyledToken::getVisibleCharCount()
{
    // Every character of a plain token is shown.
    return getRealCharCount();
}

bool StyledToken::isTab() const
{
    return m_text.length() == 1 && m_text[0] == TAB_CHAR;
}

// A lone tab is excluded, so isTab and endsOnTab are never both true.
bool StyledToken::endsOnTab() const
{
    return m_text.length() >= 2 && m_text.Last() == TAB_CHAR;
}

bool StyledToken::isWordEnd() const
{
    return !m_text.empty() && Tokenizer::ALL_DELIMITERS.Find(m_text.Last()) != wxNOT_FOUND;
}

void StyledToken::calcAndSetKerning(wxDC* dc, const StyledToken& next, wxFont* font, bool monospace)
{
    if (isWordEnd() || hasTimeStamp() || hasPerson() || next.isTab() || monospace ||
        dc == nullptr || font == nullptr) {
        m_kerning = 0;
        return;
    }
    // All three extents use this token's font, even for the text of the next token, so the
    // difference holds only what joining the strings changes. Widths of 30 and 20 with a joined
    // width of 48 give a kerning of 2, which getDimensionOfTokens later subtracts.
    const int nextWidth = EditorTextSizes::getTextExtent(*dc, *font, next.m_text).x;
    const int ownWidth = EditorTextSizes::getTextExtent(*dc, *font, m_text).x;
    const int pairWidth = EditorTextSizes::getTextExtent(*dc, *font, m_text + next.m_text).x;
    m_kerning = ownWidth + nextWidth - pairWidth;
}

void StyledToken::calcCache(const wxFont& font)
{
    // The size must come from an earlier calcAndSetWidth; the checks for values below 1 catch
    // tokens not yet measured.
    if (m_text.empty() || hasTimeStamp() || hasPerson() || isTab() || m_width < 1 || m_height < 1) {
        return;
    }
    wxBitmap bitmap(m_width + 1, m_height + 1);
    if (!bitmap.IsOk()) {
        return;
    }
    // Unset colours fall back to the editor's defaults, because both the drawing and the mask
    // below need real ones.
    const wxColour foreground = getTextColour().IsOk() ? getTextColour() : EDITOR_TXT_CLR;
    const wxColour background = getBgColour().IsOk() ? getBgColour() : EDITOR_BG_CLR;
    {
        wxMemoryDC dc(bitmap);
        dc.SetTextForeground(foreground);
        dc.SetBrush(*CachedBrushList::getInstance()->findOrCreateBrush(background));
        dc.SetPen(*CachedPenList::getInstance()->findOrCreatePen(background, 1));
        dc.SetTextBackground(background);
        dc.DrawRectangle(0, 0, m_width, m_height);
        dc.SetFont(font);
        GuiUtils::drawText(dc, m_text, 0, 0);
        // The bitmap has to be released from the context before it is read and given its mask
        // below.
        dc.SelectObject(wxNullBitmap);
    }
    if (bitmap.IsOk()) {
        const wxBitmap glyphs = bitmap.GetSubBitmap(wxRect(0, 0, m_width, m_height));
        // Pixels in the background colour become transparent. The bitmap takes ownership of the
        // mask, so it is not deleted here.
        bitmap.SetMask(new wxMask(glyphs, background));
        // setCache unshares the Paint first, so tokens that shared it do not receive this bitmap.
        setCache(std::make_shared<wxBitmap>(bitmap));
    }
}

int StyledToken::addUlClr(int row, const wxColour& colour)
{
    if (row >= UL_ROWS) {
        return row;
    }
    const UlRows& rows = getUlClrs();
    // With rows 0 and 1 taken, the search picks row 2. If all are taken it returns before
    // ownPaint, leaving the token unchanged.
    if (row < 0) {
        const auto free =
            std::find_if(rows.begin(), rows.end(), [](const wxColour& c) { return !c.IsOk(); });
        if (free == rows.end()) {
            return -1;
        }
        row = static_cast<int>(free - rows.begin());
    }
    Paint& paint = ownPaint();
    // If ownPaint has just cloned a shared Paint, the rows now have at least two owners and are
    // copied here. `rows` stays valid until then: it refers either to the static empty rows or to
    // an array that paint.ulClrs still holds while the copy is made.
    if (!paint.ulClrs || paint.ulClrs.use_count() > 1) {
        paint.ulClrs = std::make_shared<UlRows>(rows);
    }
    (*paint.ulClrs)[static_cast<size_t>(row)] = colour;
    return row;
}

int StyledToken::getWidthOnLength(wxDC* dc, int n, wxFont* font, bool monospace) const
{
    if (isTab() || n < 0 || dc == nullptr || font == nullptr) {
        return 0;
    }
    // This comes before the length check, so n is not capped in monospace mode: 7 on a
    // five-character token gives seven character widths.
    if (monospace) {
        dc->SetFont(*font);
        return n * dc->GetCharWidth();
    }
    // From the full length on, the stored width is returned, so the token must have been measured
    // already.
    if (n >= getRealCharCount()) {
        return m_width;
    }
    if (n < 1) {
        return 0;
    }
    return EditorTextSizes::getPartialWidth(*dc, *font, m_text, n);
}

// Bits 1, 2, 4 and 8 stand for bold, italic, underline and strikethrough, so 5 is bold and
// underlined. Clear bits switch their attribute off, which lets one font object serve token after
// token; a setter is called only where the value differs.
void StyledToken::setStyleToFont(wxFont* font, Style style)
{
    if (font == nullptr) {
        return;
    }
    const int bits = static_cast<int>(style);
    const wxFontWeight weight = (bits & 1) != 0 ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
    if (font->GetWeight() != weight) {
        font->SetWeight(weight);
    }
    const wxFontStyle slant = (bits & 2) != 0 ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL;
    if (font->GetStyle() != slant) {
        font->SetStyle(slant);
    }
    const bool strike = (bits & 8) != 0;
    if (font->GetStrikethrough() != strike) {
        font->SetStrikethrough(strike);
    }
    const bool underlined = (bits & 4) != 0;
    if (font->GetUnderlined() != underlined) {
        font->SetUnderlined(underlined);
    }
}

wxSize StyledToken::getDimensionOfTokens(List::const_iterator first, List::const_iterator last,
                                         int x)
{
    int width = 0;
    int height = 0;
    for (auto it = first; it != last; ++it) {
        const StyledToken& token = **it;
        // Integer division finds the last stop at or before the tab, and TAB_STOP moves on to the
        // next. With x = 10 and 75 pixels so far, 85 rounds down to 60 and the width becomes 60 -
        // 10 + 60 = 110, ending at 120. A tab already on a stop advances a full 60 pixels.
        if (std::next(it) == last && token.isTab()) {
            width = (x + width) / TAB_STOP * TAB_STOP - x + TAB_STOP;
        } else {
            width += token.m_width - token.m_kerning;
        }
        height = std::max(height, token.m_height);
    }
    return {width, height};
}

int StyledToken::getCharCountOfTokens(const std::vector<Ptr>& tokens)
{
    int count = 0;
    for (const Ptr& token : tokens) {
        // Stored characters are counted, so a speaker or timestamp contributes the length of its
        // placeholder, not of the text shown.
        count += token->getRealCharCount();
    }
    return count;
}

bool StyledToken::operator==(const StyledToken& other) const
{
    return m_text == other.m_text && m_style == other.m_style &&
           getTextColour() == other.getTextColour() && getBgColour() == other.getBgColour() &&
           getUlClrs() == other.getUlClrs();
}

// The stored text stays the placeholder; the name appears only through getDisplayString, from
// which the size is taken.
PersonToken::PersonToken() : StyledToken(wxString(PERSON_STRING))
{
}

PersonToken::PersonToken(const std::shared_ptr<Person>& person)
    : StyledToken(wxString(PERSON_STRING)), m_person(person)
{
}

wxString PersonToken::getDisplayString() const
{
    if (!m_person) {
        return "?: ";
    }
    return wxString(m_person->getName()) + ": ";
}

void PersonToken::setPerson(wxDC* dc, const std::shared_ptr<Person>& person, wxFont& font)
{
    m_person = person;
    // Without a device context the person is replaced but the previous size remains.
    calcAndSetWidth(dc, &font, false);
}

void PersonToken::render(wxDC* dc, bool measureOnly, wxFont& font, const wxPoint& point,
                         bool highlight)
{
    if (dc == nullptr) {
        return;
    }
    const wxFont bold = EditorTextSizes::boldFont(font);
    const wxString display = getDisplayString();
    if (measureOnly) {
        const wxSize size = EditorTextSizes::getTextExtent(*dc, bold, display);
        m_width = size.x;
        m_height = size.y;
    }
    if (highlight) {
        // The box fits the name as this context draws it; the size the lines were laid out
        // with stays the token's (a context that paints may measure a pixel apart).
        const wxSize size = EditorTextSizes::getTextExtent(*dc, bold, display);
        dc->SetBrush(*CachedBrushList::getInstance()->findOrCreateBrush(Q7_ORANGE));
        dc->SetPen(*CachedPenList::getInstance()->findOrCreatePen(Q7_ORANGE, 1));
        dc->DrawRectangle(point, size);
    }
    if (!measureOnly) {
        dc->SetFont(bold);
        // The bold font is already selected in the context; `font` only decides which drawing path
        // is used. The text follows the box so that the highlight does not cover it.
        drawInFont(*dc, font, display, point);
    }
    dc->SetFont(font);
}

bool PersonToken::hasSameRenderAttr(const StyledToken& /*other*/) const
{
    return false;
}

void PersonToken::calcAndSetWidth(wxDC* dc, wxFont* font, bool monospace)
{
    if (dc == nullptr || font == nullptr) {
        return;
    }
    // The displayed text is counted, not the placeholder: "Anna" is shown as "Anna: " and takes
    // six character widths of the regular font.
    if (monospace) {
        measureMonospace(*dc, *font, static_cast<int>(getDisplayString().length()));
        return;
    }
    // As `render` measures, without selecting the font again afterwards.
    const wxSize size =
        EditorTextSizes::getTextExtent(*dc, EditorTextSizes::boldFont(*font), getDisplayString());
    m_width = size.x;
    m_height = size.y;
}

TimestampToken::TimestampToken() : StyledToken(wxString(TS_STRING))
{
}

TimestampToken::TimestampToken(const Timestamp& timestamp)
    : StyledToken(wxString(TS_STRING)), m_timestamp(timestamp)
{
    applyConfiguredFormat();
}

void TimestampToken::applyConfiguredFormat()
{
    // A placeholder without a timestamp stays without text rather than showing a time of 0.
    if (m_timestamp.getMillis() >= 0) {
        m_timestamp.setFormat(Timestamp::getConfiguredFormat());
    }
}

void TimestampToken::setTimestamp(wxDC* dc, const Timestamp& timestamp, wxFont& font)
{
    m_timestamp = timestamp;
    // The format must be applied before measuring, since the size is that of the rendered string.
    applyConfiguredFormat();
    calcAndSetWidth(dc, &font, false);
}

bool TimestampToken::hasSameRenderAttr(const StyledToken& other) const
{
    // The hasTimeStamp test comes first because it is what makes the cast valid.
    return other.hasTimeStamp() &&
           static_cast<const TimestampToken&>(other).m_timestamp == m_timestamp;
}

void TimestampToken::calcAndSetWidth(wxDC* dc, wxFont* font, bool monospace)
{
    if (dc == nullptr || font == nullptr) {
        return;
    }
    if (monospace) {
        measureMonospace(*dc, *font, static_cast<int>(m_timestamp.getRenderString().length()));
        return;
    }
    // The extent `Timestamp::render` measures, through the editor's size cache.
    const wxSize size =
        EditorTextSizes::getNumberTextExtent(*dc, *font, m_timestamp.getRenderString());
    m_width = size.x;
    m_height = size.y;
}

bool TimestampToken::operator==(const TimestampToken& other) const
{
    // Times that differ but render alike in their format count as equal here, whereas
    // hasSameRenderAttr compares the timestamps themselves.
    return m_timestamp.getRenderString() == other.m_timestamp.getRenderString();
}
