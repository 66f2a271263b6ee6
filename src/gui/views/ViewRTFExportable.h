#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class Code;
class Editor;
class Memo;
class Text;

/// What a view hands the rich-text export of the shown view. Views add their own fields in
/// subclasses.
struct RTFExportData {
    virtual ~RTFExportData() = default;

    /// The window id of the exporting view.
    int viewId = -1;
    /// The view's main editor (not owned).
    Editor* editor = nullptr;
    /// Empty but in the search view, which stores its search term here.
    wxString title;
    /// The memos the view's comment selector lists.
    std::vector<std::weak_ptr<Memo>> memos;
    /// The codes of the view's filter, without subcodes.
    std::vector<std::weak_ptr<Code>> codes;
    /// The selected texts of the view's filter, without the members of selected groups.
    std::vector<std::weak_ptr<Text>> texts;
};

/// A view whose content can be exported as rich text.
class ViewRTFExportable {
public:
    virtual ~ViewRTFExportable() = default;
    /// A new export record of the view; the caller owns it.
    virtual std::unique_ptr<RTFExportData> getRTFExportData() = 0;
};
