#pragma once

// Finding the code-assignment popup's parts and the coding underlines on the screen, and saving
// pictures for a person to look at (build/screenshots).
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/painted/PaintedScope.h"
#include "gui/painted/Q7OptionCanvas.h"
#include "gui/painted/rows/PaintedEntity.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace codeassignmenttest {

/// The screen point in the underline band below the character at `position`.
inline wxPoint underlineAt(Editor* editor, int position)
{
    Block* block = editor->getStartBlock();
    while (block != nullptr && !(block->getStart() <= position && position < block->getEnd())) {
        block = block->getNextBlock();
    }
    EXPECT_NE(block, nullptr);
    if (block == nullptr) {
        return {};
    }
    const wxRect caret = block->getCaretRectOn(position);
    const int left = editor->getBlockRect(block).x;
    const int top = editor->getBlockPos(block).y - editor->getScrollPosition();
    return editor->ClientToScreen(wxPoint(left + caret.x + 2, top + caret.y + caret.height + 2));
}

/// The virtual rectangle of a row of the popup; empty when it is not laid out.
inline wxRect rowRect(CodeAssignmentDlg* popup, Painted* row)
{
    const auto scope =
        popup->getCanvas()->getPaintedPanel().findScope(PaintedScope(row, wxRect(), SCOPE_FULL));
    return scope ? scope->getRect() : wxRect();
}

/// A screen point on row `index`, a little inside its left end.
inline wxPoint rowOnScreen(CodeAssignmentDlg* popup, std::size_t index)
{
    const wxRect rect = rowRect(popup, popup->getRows().at(index));
    return popup->getCanvas()->virtualToScreenPos(wxPoint(rect.x + 40, rect.y + rect.height / 2));
}

/// The screen centre of scope `id` on row `index` (a tool-bar button once the bar shows on it).
inline std::optional<wxPoint> scopeOnRow(CodeAssignmentDlg* popup, std::size_t index, ScopeId id)
{
    Q7Canvas* canvas = popup->getCanvas();
    const wxRect rect = rowRect(popup, popup->getRows().at(index));
    for (int x = rect.GetRight(); x >= rect.x; --x) {
        std::vector<PaintedScope> under;
        canvas->findScopesByClickOrder(wxPoint(x, rect.y + rect.height / 2), under);
        for (const PaintedScope& scope : under) {
            if (scope.getId() == id && scope.hasPainted()) {
                const wxRect& hit = scope.getRect();
                return canvas->virtualToScreenPos(
                    wxPoint(hit.x + hit.width / 2, hit.y + hit.height / 2));
            }
        }
    }
    return std::nullopt;
}

/// Saves what the screen shows of `window` as build/screenshots/<name>.
inline void saveScreenshot(wxWindow* window, const char* name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString::FromUTF8(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name, wxBITMAP_TYPE_PNG));
}

}  // namespace codeassignmenttest
