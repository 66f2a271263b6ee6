#pragma once

#include <wx/string.h>

#include <utility>

/// An error of an online-service request as the clients report it (in events and per-request
/// error lists, never thrown): a title and a message, either of which may be empty. The texts
/// are ready to show to the user.
class Q7Error {
public:
    Q7Error() = default;
    Q7Error(wxString title, wxString message)
        : m_title(std::move(title)), m_message(std::move(message))
    {
    }
    virtual ~Q7Error();
    Q7Error(const Q7Error&) = default;
    Q7Error& operator=(const Q7Error&) = default;

    const wxString& getTitle() const { return m_title; }
    const wxString& getMessage() const { return m_message; }

private:
    wxString m_title;
    wxString m_message;
};
