#pragma once

#include "commands/Fusion/FusionProjectCommand.h"
#include "gui/dialogs/MessageDlg.h"

#include <wx/string.h>

#include <list>
#include <memory>
#include <utility>
#include <vector>

class AIDialog;
class Q7ExtendedLabel;
class Q7ScrollPanel;
class Text;

/// The question shown before another project is merged into the open one: the texts and AI
/// dialogues of both projects that carry the same name but differ, one table per kind (name,
/// description of the difference), under a headline and an explanation, with OK and Cancel.
/// `open` with an empty hint key (the question can never be switched off) answers 5100 for OK
/// (or Return on the focused OK button) and 5101 for Cancel or Escape. A table is as high as
/// its rows up to 11 rows and scrolls beyond. Names are cut with an ellipsis at 250 pixels
/// (scaled), as are the titles above them, and shown whole as their tool tip.
///
/// The caller owns both lists and keeps them alive while the dialog exists; at least one must
/// hold an entry. Main thread only.
class FusionProjectDifferenceDlg : public MessageDlg {
public:
    using TextDifferences = FusionProjectCommand::TextDifferences;
    using DialogDifferences = FusionProjectCommand::DialogDifferences;

    /// At most this many rows show before a table scrolls.
    static constexpr int MAX_VISIBLE_ROWS = 11;

    FusionProjectDifferenceDlg(wxTopLevelWindow* parent, const TextDifferences& textDifferences,
                               const DialogDifferences& dialogDifferences);
    ~FusionProjectDifferenceDlg() override;

    /// The height of a table of `rows` rows: the rows and the gaps between them, at most 11 rows.
    static int tableHeight(int rows, int rowHeight, int rowGap);

    /// Null when its list is empty.
    Q7ScrollPanel* getTextTable() const { return m_textTable; }
    Q7ScrollPanel* getDialogTable() const { return m_dialogTable; }
    const std::vector<Q7ExtendedLabel*>& getNameLabels() const { return m_nameLabels; }

    /// Sizes the name labels and the tables, then lays the message out.
    void updateSizes() override;
    /// The message's layout, with its texts as wide as the tables when those are wider.
    void relayout() override;

private:
    template <typename Item>
    Q7ScrollPanel* addTable(const std::list<std::pair<std::shared_ptr<Item>, wxString>>& pairs,
                            const wxString& nameTitle, const wxString& differenceTitle);
    void addHeader(const wxString& nameTitle, const wxString& differenceTitle);
    void updateScrollPanelSize(Q7ScrollPanel* table, int rows, int rowHeight);

    std::vector<Q7ExtendedLabel*> m_nameLabels;
    std::vector<Q7ExtendedLabel*> m_nameTitles;
    const TextDifferences& m_textDifferences;
    const DialogDifferences& m_dialogDifferences;
    Q7ScrollPanel* m_textTable = nullptr;
    Q7ScrollPanel* m_dialogTable = nullptr;
    int* m_rowGap;
    int* m_nameWidth;
};
