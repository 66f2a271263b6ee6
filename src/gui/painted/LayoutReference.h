/*
 * Holds an item as an untyped pointer plus a kind that tells which type it was stored as.
 * Constructors and setters go through set, which writes both fields, and the getters cast back for
 * the matching kind and give null for the others.
 */
#pragma once

#include <cstdint>

// Forward declarations are enough, as the pointers are stored and cast back without looking into
// the classes.
class Painted;
class PaintedPanel;
class PaintedSizer;

/// A non-owning pointer to one layout item with its kind: 0 nothing, 1 a painted element, 2 a
/// panel, 3 a sizer (numbered unlike `PGFItemType`). A null pointer gives kind 0.
class LayoutReference {
public:
    enum Kind : std::uint8_t { EMPTY = 0, PAINTED = 1, PANEL = 2, SIZER = 3 };

    LayoutReference() = default;
    // These constructors convert implicitly, but a bare nullptr does not compile, since it fits
    // all three pointer types.
    LayoutReference(Painted* painted) { setPainted(painted); }
    LayoutReference(PaintedPanel* panel) { setPanel(panel); }
    LayoutReference(PaintedSizer* sizer) { setSizer(sizer); }

    Kind getKind() const { return m_kind; }
    bool isEmpty() const { return m_kind == EMPTY; }
    bool hasPainted() const { return m_kind == PAINTED && m_pointer != nullptr; }
    bool hasPanel() const { return m_kind == PANEL && m_pointer != nullptr; }
    bool hasSizer() const { return m_kind == SIZER && m_pointer != nullptr; }
    Painted* getPainted() const
    {
        return m_kind == PAINTED ? static_cast<Painted*>(m_pointer) : nullptr;
    }
    PaintedPanel* getPanel() const
    {
        return m_kind == PANEL ? static_cast<PaintedPanel*>(m_pointer) : nullptr;
    }
    PaintedSizer* getSizer() const
    {
        return m_kind == SIZER ? static_cast<PaintedSizer*>(m_pointer) : nullptr;
    }

    Kind setPainted(Painted* painted) { return set(PAINTED, painted); }
    Kind setPanel(PaintedPanel* panel) { return set(PANEL, panel); }
    Kind setSizer(PaintedSizer* sizer) { return set(SIZER, sizer); }

    /// The same kind and object.
    bool sameReference(const LayoutReference& other) const
    {
        return m_kind == other.m_kind && m_pointer == other.m_pointer;
    }

private:
    // A cast back from void* is valid for the type that went in, so kind and pointer must change
    // together.
    Kind set(Kind kind, void* pointer)
    {
        m_kind = pointer == nullptr ? EMPTY : kind;
        m_pointer = pointer;
        return m_kind;
    }

    void* m_pointer = nullptr;
    Kind m_kind = EMPTY;
};
