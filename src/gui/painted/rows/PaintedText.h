#pragma once

#include "gui/painted/rows/PaintedItemRow.h"

#include <memory>

class Text;

/// The row of one text. Holds the text weakly: a deleted text leaves an empty label.
class PaintedText : public PaintedItemRow<Text> {
public:
    PaintedText(std::weak_ptr<Text> text, bool withClose, Theme theme);
    PaintedText(Styles* styles, std::weak_ptr<Text> text, bool withClose);
    PaintedText(const PaintedText& other);
    ~PaintedText() override;

    PaintedText* clone() const override;
    const std::weak_ptr<Text>& getText() const { return item(); }
};
