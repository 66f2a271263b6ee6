#pragma once

#include "data/Code.h"

/// Told by `CodeRegistry` about codes being created, changed and deleted, filtered by the
/// subscription it was entered with. Every hook does nothing by default; hooks run
/// synchronously inside the changing call. The code is passed as a plain pointer that is valid
/// during the call.
class CodeRegistryObserver {
public:
    virtual ~CodeRegistryObserver() = default;

    /// After a code was created and registered.
    virtual void afterCreateCode(Code*) {}
    /// After a property of the code changed.
    virtual void afterUpdateCode(Code*, Code::Property) {}
    /// Before a code leaves the registry.
    virtual void beforeDeleteCode(Code*) {}
    /// After it left the registry; the code object is still alive during the call.
    virtual void afterDeleteCode(Code*) {}
};
