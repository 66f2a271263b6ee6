#pragma once

#include "data/TableCellTypes.h"

/// The criteria of a filter as one record.
class FilterDataInterface {
public:
    virtual ~FilterDataInterface() = default;
    virtual void setFilterData(FilterData data) = 0;
    virtual FilterData getFilterData() const = 0;
};

/// A filter's texts, as the texts panel exchanges them.
class TextFilterDataInterface {
public:
    virtual ~TextFilterDataInterface() = default;
    virtual void setTextFilterData(TextFilterData data) = 0;
    virtual TextFilterData getTextFilterData() const = 0;
};

/// A filter's codes with its code settings, as the code system exchanges them.
class CodeFilterDataInterface {
public:
    virtual ~CodeFilterDataInterface() = default;
    virtual void setCodeFilterData(CodeFilterData data) = 0;
    virtual CodeFilterData getCodeFilterData() const = 0;
};

/// A filter's groups, as the groups panel exchanges them.
class GroupFilterDataInterface {
public:
    virtual ~GroupFilterDataInterface() = default;
    virtual void setGroupFilterData(GroupFilterData data) = 0;
    virtual GroupFilterData getGroupFilterData() const = 0;
};

/// A filter's AI dialogs, as the AI dialogs panel exchanges them.
class AIDialogFilterDataInterface {
public:
    virtual ~AIDialogFilterDataInterface() = default;
    virtual void setAIDialogFilterData(AIDialogFilterData data) = 0;
    virtual AIDialogFilterData getAIDialogFilterData() const = 0;
};
