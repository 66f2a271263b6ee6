#pragma once

#include "gui/painted/PaintedLabel.h"

/// A label that looks like a link (underlined link-coloured font, white while hovered, hand
/// cursor) and carries a target, which the owner of the canvas reads when the element is
/// clicked. The target is never drawn.
class PaintedHyperlink : public PaintedLabel {
public:
    PaintedHyperlink(const wxString& text, const wxString& hyperlink, const wxString& secondText);
    PaintedHyperlink(const PaintedHyperlink& other);

    PaintedHyperlink* clone() const override;

    const wxString& getHyperlink() const { return m_hyperlink; }

    /// Gives any label the look of a link.
    static void adaptToHyperlink(PaintedLabel* label);

private:
    void tag();

    wxString m_hyperlink;
};
