/*
 * Checks how q7's error objects turn a reason and a response code into enum values and text, and
 * how Q7ErrorUtil::logError() writes them to the log. The log test swaps wxWidgets' active log
 * target for a LogCapture, so the messages can be compared word for word with their level.
 */
#include "data/LLM.h"
#include "services/transport/Q7Error.h"
#include "services/transport/Q7ErrorUtil.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using R = Q7ErrorReason;

/// The messages logged while it lives.
class LogCapture : public wxLog {
public:
    // SetActiveTarget() returns the target it replaces, which the destructor puts back. Captures
    // must therefore end in the reverse order of their creation.
    LogCapture() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<wxLogLevel, std::string>> messages;

protected:
    // Overriding this hook gives the bare text and its level, before the default implementation
    // would add a time stamp or a level prefix.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        messages.emplace_back(level, text.utf8_string());
    }

private:
    wxLog* m_previous;
};

}  // namespace

TEST(AIErrorsTest, ApplicationErrorCarriesItsReasonOnly)
{
    const AIApplicationError error(R::NO_LLMS_OF_TYPE);
    EXPECT_EQ(error.getReasonStr(), "NO_LLMS_OF_TYPE");
    EXPECT_TRUE(error.hasReason(R::NO_LLMS_OF_TYPE));
    EXPECT_EQ(error.getTagValue(), Q7ErrorType::AIApplicationError);
    EXPECT_TRUE(error.getTitle().empty());
    // The message part is empty here, which leaves two spaces between the colon and the
    // parenthesis.
    EXPECT_EQ(error.toString(), "[AIApplicationError:  (NO_LLMS_OF_TYPE)]");
}

TEST(AIErrorsTest, StreamErrorParsesTheBrokerResponseCodeByName)
{
    struct Case {
        const wchar_t* responseCode;
        const wchar_t* reasonText;
        BrokerResponseCode broker;
        R reason;
    };
    // Names match only exactly: "api_error" in lower case and "OK " with a trailing space both
    // give UNKNOWN. THINKING has no broker code of its own either. The reason is looked up apart
    // from the code, so Q7E15 is still found in that row.
    const Case cases[] = {
        {L"BROKER_ERROR", L"RATE_LIMIT_EXCEEDED", BrokerResponseCode::BROKER_ERROR,
         R::RATE_LIMIT_EXCEEDED},
        {L"API_ERROR", L"ENGINE_OVERLOADED", BrokerResponseCode::API_ERROR, R::ENGINE_OVERLOADED},
        {L"THINKING", L"Q7E15", BrokerResponseCode::UNKNOWN, R::Q7E15},
        {L"api_error", L"NOT_A_REASON", BrokerResponseCode::UNKNOWN, R::UNKNOWN},
        {L"OK ", L"SERVER_ERROR", BrokerResponseCode::UNKNOWN, R::SERVER_ERROR},
        {L"", L"", BrokerResponseCode::UNKNOWN, R::UNKNOWN},
        {L"STREAM_CANCELLED", L"CONTENT_GENERATION_CANCELLED", BrokerResponseCode::STREAM_CANCELLED,
         R::CONTENT_GENERATION_CANCELLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString(c.responseCode).utf8_string());
        const AIWebSocketError error(L"No message", c.reasonText, c.responseCode);
        EXPECT_EQ(error.getBrokerResponseCode(), c.broker);
        EXPECT_EQ(error.getReason(), c.reason);
        // The received texts are kept as they came, even where the enum falls back to UNKNOWN, so
        // NOT_A_REASON can still be read here.
        EXPECT_EQ(error.getReasonStr(), wxString(c.reasonText));
        EXPECT_EQ(error.getResponseCode(), c.responseCode);
        EXPECT_EQ(error.getErrorCode(), -1);
        EXPECT_EQ(error.getTagValue(), Q7ErrorType::AIWebSocketError);
        EXPECT_FALSE(error.getRetryAfterSeconds());
    }
    const AIWebSocketError error(L"No message", L"RATE_LIMIT_EXCEEDED", L"BROKER_ERROR");
    EXPECT_EQ(error.toString(),
              "[AIWebSocketError: No message (-1, BROKER_ERROR - RATE_LIMIT_EXCEEDED)]");
}

TEST(AIErrorsTest, LogErrorWritesTheSourceTheErrorAndTheModel)
{
    const auto error = std::make_shared<AIApplicationError>(R::NO_LLMS_OF_TYPE);
    LLM llm;
    llm.id = 2;
    // A name beyond ASCII shows that its UTF-8 bytes come through the log unchanged.
    llm.name = "Model \xC3\xA4";
    {
        LogCapture log;
        Q7ErrorUtil::logError(L"AI Dialog", error, nullptr);
        Q7ErrorUtil::logError(L"AI Query", error, std::make_shared<LLM>(llm));
        // Flushed while the capture is still the active target, so that anything wxLog holds back
        // arrives before the messages are counted.
        wxLog::FlushActive();
        ASSERT_EQ(log.messages.size(), 2U);
        EXPECT_EQ(log.messages[0].first, wxLOG_Error);
        EXPECT_EQ(log.messages[0].second, "AI Dialog: [AIApplicationError:  (NO_LLMS_OF_TYPE)]");
        EXPECT_EQ(log.messages[1].second,
                  "AI Query: [AIApplicationError:  (NO_LLMS_OF_TYPE)] - " + llm.toString());
    }
    {
        // Taken literally, not as a format.
        LogCapture log;
        const auto percent = std::make_shared<AIWebSocketError>(L"100% %s", L"X", L"OK");
        Q7ErrorUtil::logError(L"AI Query", percent, nullptr);
        wxLog::FlushActive();
        ASSERT_EQ(log.messages.size(), 1U);
        EXPECT_EQ(log.messages[0].second, "AI Query: [AIWebSocketError: 100% %s (-1, OK - X)]");
    }
}
