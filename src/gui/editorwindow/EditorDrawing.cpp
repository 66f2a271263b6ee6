// The editor's paint pass.
#include "gui/editorwindow/Editor.h"

#include "gui/editor/Block.h"

void Editor::draw()
{
    drawBackground(determineBackgroundColor());
}

void Editor::drawBackground(const wxColour& colour)
{
    drawRectangle(wxRect(wxPoint(0, 0), GetClientSize()), colour);
}

bool Editor::isDirty() const
{
    for (Block* block = m_firstBlock; block != nullptr; block = block->getNextBlock()) {
        if (block->isDirty()) {
            return true;
        }
    }
    return false;
}

bool Editor::shouldShowPlaceholder() const
{
    return false;
}

void Editor::drawPlaceholder()
{
}

Editor::ParagraphNumber Editor::drawParagraphNumber(int number, const wxString& /*text*/,
                                                    const wxPoint& position, int width, int height,
                                                    Block*& block, const wxPoint& /*mouse*/)
{
    ParagraphNumber entry{block, number, wxRect(position, wxSize(width, height))};
    m_paragraphNumbers.push_back(entry);
    return entry;
}
