#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/colour.h>
#include <wx/dialog.h>

#include <vector>

class Q7Button;
class wxCommandEvent;
class wxEraseEvent;
class wxGridSizer;
class wxTopLevelWindow;

/// The small borderless picker of a code's colour: the 24 code colours as 3 rows of 8 swatches.
/// Pressing a swatch (mouse, or Return, numpad Enter or Space on the focused one) takes its
/// colour and closes with 5100; Escape, a click outside, the pointer leaving and a move or
/// resize of the parent close with 5101, which the owner takes as no choice. Created hidden;
/// the owner calls `open`, which is modal. Main thread only.
class ColourDlg : public wxDialog, public Q7DialogBase {
public:
    /// The dialog's top edge at `position`, centred horizontally on it; `current` (when it is
    /// one of the code colours) is selected and its swatch focused.
    ColourDlg(wxTopLevelWindow* parent, wxPoint position, const wxColour& current);

    const wxColour& getSelectedClr() const { return m_selectedClr; }
    /// Focuses the first swatch of `colour` and selects the colour; nothing when no swatch has
    /// it.
    void setSelectedClr(const wxColour& colour);
    /// 2 paddings, 8 swatches and 7 gaps.
    int calcWidth() const;
    /// 3 swatches, 2 gaps and 2 paddings.
    int calcHeight() const;
    const std::vector<Q7Button*>& getSwatches() const { return m_swatches; }

    void updateSizes() override;

private:
    void createComponents();
    void onClrSelect(wxCommandEvent& event);
    void onErase(wxEraseEvent& event);

    const BaseSize<int> m_swatchSizeBase{32};
    const BaseSize<int> m_paddingBase{5};
    int* m_padding = nullptr;
    int* m_swatchSize = nullptr;
    int* m_gap = nullptr;
    wxColour m_selectedClr{255, 255, 255};
    wxGridSizer* m_grid = nullptr;
    std::vector<Q7Button*> m_swatches;
};
