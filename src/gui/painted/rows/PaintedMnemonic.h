#pragma once

#include "gui/painted/Painted.h"
#include "gui/painted/rows/RowTypes.h"

#include <wx/string.h>

/// The row of one text substitution: the abbreviation in the left quarter, the replacement
/// text in the rest, each on one line. The business id is the substitution's id; the texts are
/// copies that `resetValues` renews. Any point of the row is a drag handle.
class PaintedMnemonic : public Painted {
public:
    /// The prototype of drag images: empty texts, business id -1.
    PaintedMnemonic();
    /// The substitution `id` of the process-wide list, on `styles`.
    PaintedMnemonic(Styles* styles, int id);
    /// The texts; business id -1, measured sizes (0, 0).
    PaintedMnemonic(const PaintedMnemonic& other);
    ~PaintedMnemonic() override;

    PaintedMnemonic* clone() const override;

    int getMnemonicId() const { return getBusinessId(); }
    const wxString& getMnemonic() const { return m_mnemonic; }
    const wxString& getReplacement() const { return m_replacement; }
    const wxSize& getMnemonicSize() const { return m_mnemonicSize; }
    const wxSize& getReplacementSize() const { return m_replacementSize; }
    /// Copies both texts again from the list.
    void resetValues();

protected:
    void useDraw(const InnerScope& scope) override;
    /// The column's whole text, the empty text elsewhere; never none.
    std::optional<wxString> useProvideToolTip(ScopeId id) override;
    void useDefineInnerScopes() override;
    LayoutResult useLayout(double scale, ElementStyle style, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;

private:
    void init();

    wxString m_mnemonic;
    wxString m_replacement;
    wxSize m_mnemonicSize{0, 0};
    InnerScope* m_mnemonicScope = nullptr;
    wxSize m_replacementSize{0, 0};
    InnerScope* m_replacementScope = nullptr;
};
