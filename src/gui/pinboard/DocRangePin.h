#pragma once

#include "data/DocumentRegistryObserver.h"
#include "gui/pinboard/Pin.h"

class Q7Button;
class wxCommandEvent;

inline constexpr int PIN_SHOW_MORE_ID = 325;

/// A passage of a document, read-only, with the memos of the comments on it, and "Show more",
/// which widens the shown stretch to the surrounding words and paragraphs until the whole
/// document is shown. Closes when its document is about to be deleted.
class DocRangePin : public Pin, public DocumentRegistryObserver {
public:
    static DocRangePin* create(wxWindow* parent, const DocRange& range);
    DocRangePin(wxWindow* parent, const DocRange& range);
    ~DocRangePin() override;

    /// Shows exactly `range` and makes it the pin's range.
    void showRange(DocRange range);
    /// Widens the shown range by one step, keeping selections and scroll place.
    void showMore();
    /// Enabled while the range leaves part of its document unshown.
    void autoEnableShowMore();

    const DocRange& getRange() const { return m_range; }
    Q7Button* getShowMoreButton() const { return m_showMoreButton; }

    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;
    void useApplyTheme(Theme theme) override;
    void useAfterHighlightChanged(bool highlighted) override;

protected:
    void createComponents(PaintedSizer* header) override;
    void connectComponents() override;
    void buildContent() override;

private:
    void onShowMore(wxCommandEvent& event);
    void colourShowMorePanel();

    Q7Button* m_showMoreButton = nullptr;
    wxPanel* m_showMorePanel = nullptr;
    DocRange m_range;
};
