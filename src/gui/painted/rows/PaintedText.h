#pragma once

#include "gui/painted/rows/PaintedEntity.h"

#include <memory>

class Text;

/// The row of one text. Holds the text weakly: a deleted text leaves an empty label.
class PaintedText : public PaintedEntity {
public:
    PaintedText(std::weak_ptr<Text> text, bool withClose, Theme theme);
    PaintedText(Styles* styles, std::weak_ptr<Text> text, bool withClose);
    PaintedText(const PaintedText& other);
    ~PaintedText() override;

    PaintedText* clone() const override;
    const std::weak_ptr<Text>& getText() const { return m_text; }

    wxString getLabel() const override;
    std::shared_ptr<Memoable> getMemoableShPtr() const override;

private:
    void tag();

    std::weak_ptr<Text> m_text;
};
