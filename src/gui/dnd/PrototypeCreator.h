#pragma once

#include <memory>

class LayoutSupport;

/// Makes the drag image of a dragged element: a trimmed copy of it. The caller owns the result.
class PrototypeCreator {
public:
    virtual ~PrototypeCreator() = default;

    /// A clone of `model` passed through `useCreatePrototype`.
    std::unique_ptr<LayoutSupport> createPrototype(LayoutSupport* model);

protected:
    /// Trims `copy` after `model`; the base returns it unchanged.
    virtual LayoutSupport* useCreatePrototype(LayoutSupport* model, LayoutSupport* copy);
};

/// Sizes the copy to the inner size of the model's last layout in its sizer (width and height
/// swapped for a quarter-turned copy) without margins; a model in no sizer keeps its size.
class DefaultPrototypeCreator : public PrototypeCreator {
protected:
    LayoutSupport* useCreatePrototype(LayoutSupport* model, LayoutSupport* copy) override;
};

/// The drag image of an entity row: the row without indentation, collapse arrow, close box and
/// hit-testable colour bar, as wide as the row less its indentation and collapse arrow.
/// Other elements get the default image.
class PaintedEntityPrototypeCreator : public DefaultPrototypeCreator {
protected:
    LayoutSupport* useCreatePrototype(LayoutSupport* model, LayoutSupport* copy) override;
};
