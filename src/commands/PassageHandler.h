#pragma once

#include <memory>

class Passage;

/// The holder of the passage whose drag handles an editor shows; the editor implements it.
class PassageHandler {
public:
    virtual ~PassageHandler() = default;
    virtual void setPassage(std::weak_ptr<Passage> passage) = 0;
};
