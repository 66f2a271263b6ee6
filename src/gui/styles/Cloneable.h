#pragma once

/// Something that can make a copy of itself of its own dynamic type.
class Cloneable {
public:
    /// A new copy; the caller owns it.
    virtual Cloneable* clone() const = 0;
    virtual ~Cloneable() = default;
};
