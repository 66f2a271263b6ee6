#pragma once

#include "gui/painted/PaintedDrawingSupport.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <memory>
#include <vector>

class Block;
class Comment;

/// One memo icon in the editor's marker column: the line it sits on (a block and the icon's
/// square) and the comments whose memos it toggles. A plain value, copied when handed out.
class CommentMarker {
public:
    CommentMarker() = default;
    CommentMarker(const wxRect& rect, Block* block, std::vector<std::shared_ptr<Comment>> comments,
                  bool memosShown);

    /// True without a block or without comments (the value of a missed hit test).
    bool isEmpty() const;
    /// Whether a comment with the id of `comment` is held.
    bool contains(const std::shared_ptr<Comment>& comment) const;
    /// The flag becomes (flag AND `memosShown`); the comment is appended unless its id is held.
    void addComment(const std::shared_ptr<Comment>& comment, bool memosShown);
    /// Removes every comment with the id of `comment`; the flag stays.
    void removeComment(const std::shared_ptr<Comment>& comment);

    const wxRect& getRect() const { return m_rect; }
    Block* getBlock() const { return m_block; }
    const std::vector<std::shared_ptr<Comment>>& getComments() const { return m_comments; }
    /// True only while every comment added came with its memos shown.
    bool isMemosShown() const { return m_memosShown; }

private:
    wxRect m_rect{-1, -1, -1, -1};
    Block* m_block = nullptr;
    std::vector<std::shared_ptr<Comment>> m_comments;
    bool m_memosShown = false;
};

/// The comment markers of an editor's visible area: one icon per line on which comments end,
/// drawn filled while all their memos are shown, as an outline otherwise. A comment is held by
/// one marker only, the highest place it was added at. The owner clears and refills the list
/// whenever its view or content changed; markers hold plain block pointers, valid until then.
/// Comments are compared by data-item id. Main thread only.
class VisibleComments : public PaintedDrawingSupport {
public:
    /// Share of the marker size the drawn icon (and its background and hover) is wide.
    static constexpr double ICON_WIDTH_SHARE = 0.625;

    /// Places `comment` at `point` on `block` (merging markers of one line; the higher place wins).
    void addComment(const wxPoint& point, Block* block, const std::shared_ptr<Comment>& comment,
                    bool memosShown);
    void clear() { m_markers.clear(); }
    /// A copy of the first marker whose square holds `point`; the empty marker for none.
    CommentMarker getCommentMarkerOn(const wxPoint& point) const;
    bool isCommentMarkerSet(const std::shared_ptr<Comment>& comment) const;
    const std::vector<CommentMarker>& getMarkers() const { return m_markers; }

    using PaintedDrawingSupport::draw;
    /// Paints every marker over its background; the scope is ignored.
    void draw(ScopeId id) override;

    void setSize(int size) { m_size = size; }
    int getSize() const { return m_size; }
    void setScale(double scale) { m_scale = scale; }
    double getScale() const { return m_scale; }
    void setBackgroundColour(const wxColour& colour) { m_background = colour; }
    const wxColour& getBackgroundColour() const { return m_background; }
    void setMousePos(const wxPoint& point) { m_mouse = point; }

    /// Whether every memo of `comment` is shown completely below its last block, reached from
    /// `block`. False without a last block or without memos.
    static bool isMemoVisible(Comment* comment, Block* block);
    /// The block of `block`'s document that holds `position` (following the document's blocks);
    /// lowers `position` to the result's end when it lies beyond. Null for a null block.
    static Block* getSplitBlock(int& position, Block* block);

private:
    std::vector<CommentMarker> m_markers;
    wxColour m_background{255, 255, 255};
    int m_size = 0;
    double m_scale = 1.0;
    wxPoint m_mouse{0, 0};
};
