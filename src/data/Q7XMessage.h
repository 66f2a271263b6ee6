#pragma once

#include <string>

/// A news message of the online service: a plain value record without a lock, copied freely
/// (the transcription client keeps a list of them and hands copies to the news dialog). All
/// fields are UTF-8 texts.
class Q7XMessage {
public:
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& title) { m_title = title; }
    const std::string& getMessage() const { return m_message; }
    void setMessage(const std::string& message) { m_message = message; }
    /// The service's "date" as sent.
    const std::string& getIsoDateTime() const { return m_isoDateTime; }
    void setIsoDateTime(const std::string& isoDateTime) { m_isoDateTime = isoDateTime; }
    /// The date formatted for the user's language by the client.
    const std::string& getDate() const { return m_date; }
    void setDate(const std::string& date) { m_date = date; }
    /// The "href" of the message's "self" link; marks the message as read.
    const std::string& getSelf() const { return m_self; }
    void setSelf(const std::string& self) { m_self = self; }

private:
    std::string m_title;
    std::string m_message;
    std::string m_isoDateTime;
    std::string m_date;
    std::string m_self;
};
