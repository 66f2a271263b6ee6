#pragma once

/// Base of the records other parts of the program attach to a layout item
/// (`LayoutSupport::setUserData`); the item deletes its record.
class PaintedUserData {
public:
    virtual ~PaintedUserData() = default;
};
