#pragma once

#include <wx/string.h>

/// One entry of a drop-down list, popup menu or option list: a process-wide unique id, the
/// title shown and an optional details text. Lists and popups compare options by id only, so
/// two entries with equal titles stay apart. Owned by whoever creates it; controls only point
/// to it. Main thread only (the id counter is not synchronised).
class DropDownOption {
public:
    explicit DropDownOption(const wxString& title, const wxString& details = wxString())
        : m_id(++s_nextId), m_title(title), m_details(details)
    {
    }
    DropDownOption(const DropDownOption&) = delete;
    DropDownOption& operator=(const DropDownOption&) = delete;
    virtual ~DropDownOption() = default;

    int getId() const { return m_id; }
    const wxString& getTitle() const { return m_title; }
    void setTitle(const wxString& title) { m_title = title; }
    const wxString& getDetails() const { return m_details; }
    void setDetails(const wxString& details) { m_details = details; }

private:
    static inline int s_nextId = 0;

    int m_id;
    wxString m_title;
    wxString m_details;
};

/// An option that carries a value of its caller's type.
template <typename T> class TypedDropDownOption : public DropDownOption {
public:
    TypedDropDownOption(const wxString& title, T value, const wxString& details = wxString())
        : DropDownOption(title, details), m_value(std::move(value))
    {
    }

    const T& getValue() const { return m_value; }

private:
    T m_value;
};
