#pragma once

#include <boost/any.hpp>

class wxDataObject;

/// Says whether a drop target takes the internal data of a drag from inside the program.
class IInternalDropDataValidator {
public:
    virtual ~IInternalDropDataValidator() = default;
    virtual bool validateDropData(const boost::any& data) = 0;
};

/// Takes a value that is not empty and holds exactly a `T`.
template <typename T> class InternalDropDataValidator : public IInternalDropDataValidator {
public:
    bool validateDropData(const boost::any& data) override
    {
        return !data.empty() && boost::any_cast<T>(&data) != nullptr;
    }
};

/// Says whether a drop target takes the platform data of a drag from outside the program.
class IExternalDropDataValidator {
public:
    virtual ~IExternalDropDataValidator() = default;
    virtual bool validateDropData(wxDataObject* data) = 0;
};
