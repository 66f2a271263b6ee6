#pragma once

/// Something that can be shown highlighted.
class Highlightable {
public:
    virtual ~Highlightable() = default;
    virtual void setHighlighted(bool highlighted) = 0;
};
