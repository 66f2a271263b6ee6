#pragma once

#include "gui/draw/DrawingSupport.h"
#include "gui/fonts/Fonts.h"
#include "gui/painted/rows/PaintedEntity.h"
#include "gui/pgf/painted/theming/EntityStyles.h"
#include "gui/styles/BaseSizes.h"
#include "settings/PreferenceManager.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

/// An entity row whose label, count, level and colour the test sets.
class TestEntity : public PaintedEntity {
public:
    explicit TestEntity(bool withClose = false, Theme theme = THEME_LIGHT_ENTITY)
        : PaintedEntity(withClose, theme)
    {
    }
    TestEntity(const TestEntity& other) = default;
    TestEntity* clone() const override { return new TestEntity(*this); }

    wxString getLabel() const override { return label; }
    std::shared_ptr<Memoable> getMemoableShPtr() const override { return nullptr; }

    wxString label = "Label";
    unsigned count = 0;
    wxColour barColour = *wxBLUE;

protected:
    unsigned useProvideItemCount() override { return count; }
    wxColour useProvideColorBarColor() override { return barColour; }
};

/// A panel's shared entity look: themed once, never deleted by the rows that use it.
class SharedEntityStyles : public EntityStyles {
public:
    explicit SharedEntityStyles(Theme theme = THEME_LIGHT_ENTITY) : EntityStyles(theme)
    {
        setScaledStandardHeight(ITEM_HEIGHT_BASE);
        applyTheme(theme);
        setShared(true);
    }
};

/// Replaces the text table with the given texts for the life of the object.
class TextTable {
public:
    TextTable(std::initializer_list<std::pair<const char*, const char*>> texts)
        : m_texts("lang"), m_previous(languagePrefs)
    {
        for (const auto& [key, text] : texts) {
            m_texts.Add(key, wxString::FromUTF8(text), false);
        }
        languagePrefs = &m_texts;
    }
    ~TextTable() { languagePrefs = m_previous; }
    TextTable(const TextTable&) = delete;
    TextTable& operator=(const TextTable&) = delete;

private:
    PreferenceManager m_texts;
    PreferenceManager* m_previous;
};

/// A memory bitmap with a drawing context, for laying out and drawing rows.
class RowDrawingTest : public ::testing::Test {
protected:
    RowDrawingTest() : m_bitmap(600, 200, 24)
    {
        // The font registry reports its choice of faces once, through the toolkit's log,
        // which would show the report in a modal box at the program's end.
        {
            wxLogNull quiet;
            Fonts::getInstance();
        }
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_context.dc = &m_dc;
        m_context.translation = 0.0;
        m_canvas.setDrawingContext(&m_context);
    }

    LayoutResult layout(LayoutSupport& item, int width = -1, int height = -1, int innerWidth = -1)
    {
        return item.layout(1.0, ELEMENT_STYLE_NORMAL, &m_dc, Boundaries(0, 0, width, height),
                           Boundaries(0, 0, innerWidth, -1), LayoutMode::Force);
    }

    /// Draws the exposed scope where the layout put it (the item at the origin).
    void drawScope(Painted& item, ScopeId id)
    {
        const InnerScope* scope = item.findExposedScope(id);
        ASSERT_NE(scope, nullptr);
        item.draw(&m_canvas, scope->getRect().GetPosition(), id);
    }

    wxImage image()
    {
        m_dc.SelectObject(wxNullBitmap);
        wxImage result = m_bitmap.ConvertToImage();
        m_dc.SelectObject(m_bitmap);
        return result;
    }

    static wxColour pixel(const wxImage& image, int x, int y)
    {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    static std::string rgb(const wxColour& colour)
    {
        return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
               std::to_string(colour.Blue());
    }

    /// The extent of a one-line text in the entity rows' label font.
    wxSize extent(const wxString& text)
    {
        m_dc.SetFont(*Fonts::getFont(FONT_10));
        return m_dc.GetTextExtent(text);
    }

    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    DrawingSupportContext m_context;
    DrawingSupport m_canvas;
};
