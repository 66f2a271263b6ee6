/*
 * Checks when Credentials count as complete and how they serialize, how AppCredentialsProvider
 * replaces and clears them, and which maintenance answers TransportFaultInjector gives. The
 * provider and the injector are shared instances that outlive a test. The provider test therefore
 * resets what it stored, and the fixture switches the injector's toggles off after each test.
 */
#include "services/transport/Credentials.h"
#include "services/transport/TransportFaultInjector.h"

#include <gtest/gtest.h>

namespace {

TEST(CredentialsTest, CompletenessAndWireForm)
{
    EXPECT_FALSE(Credentials("a", SecretValue()).isOk());
    // A user without a password is incomplete but not empty, so the two queries are not opposites.
    EXPECT_FALSE(Credentials("a", SecretValue()).isEmpty());
    EXPECT_FALSE(Credentials("", SecretValue(wxString("p"))).isOk());
    const Credentials user("anna@example.org", SecretValue(wxString::FromUTF8("p\xc3\xa4\"ss")));
    EXPECT_TRUE(user.isOk());
    // The quote inside the password is escaped for JSON, while the two UTF-8 bytes of the umlaut
    // pass through unchanged.
    EXPECT_EQ(user.serialize(),
              "{\"email\": \"anna@example.org\", \"password\": \"p\xc3\xa4\\\"ss\"}");
    EXPECT_EQ(Credentials("b@example.org", SecretValue()).serialize(),
              R"({"email": "b@example.org", "password": ""})");
}

TEST(CredentialsTest, ProviderHoldsCopies)
{
    CredentialsProvider* provider = AppCredentialsProvider::getInstance();
    provider->clearUserCredentials();
    EXPECT_FALSE(provider->getUserCredentials().has_value());
    // Clearing when nothing is stored must be harmless.
    provider->clearUserCredentials();
    provider->setUserCredentials(Credentials("first@example.org", SecretValue(wxString("1"))));
    provider->setUserCredentials(Credentials("second@example.org", SecretValue(wxString("2"))));
    ASSERT_TRUE(provider->getUserCredentials().has_value());
    EXPECT_EQ(provider->getUserCredentials()->getUser(), "second@example.org");
    provider->clearUserCredentials();
    EXPECT_FALSE(provider->getUserCredentials().has_value());

    provider->setClientCredentials(Credentials("app@example.org", SecretValue(wxString("k"))));
    EXPECT_EQ(provider->getClientCredentials().getPassword().GetAsString(), "k");
    // Puts default credentials back, because the provider instance lives on after this test.
    provider->setClientCredentials(Credentials());
}

/// Switches the injector's toggles on for one test and off again.
class FaultInjectorTest : public testing::Test {
protected:
    void TearDown() override
    {
        auto* injector = TransportFaultInjector::getInstance();
        // Each pair joins a toggle's present state with the method that flips it. Only toggles
        // that are on may be flipped, since flipping the others would switch them on. This runs
        // after a failed ASSERT as well.
        for (auto [on, toggle] : {std::pair{injector->isGlobalMaintenance(),
                                            &TransportFaultInjector::toggleGlobalMaintenance},
                                  std::pair{injector->isAIQueryMaintenance(),
                                            &TransportFaultInjector::toggleAIQueryMaintenance},
                                  std::pair{injector->isAIDialogMaintenance(),
                                            &TransportFaultInjector::toggleAIDialogMaintenance}}) {
            if (on) {
                (injector->*toggle)();
            }
        }
    }

    // Returns the title of the injected answer, or "-" when the request would pass through
    // untouched.
    static std::string titleFor(const std::string& resource)
    {
        const auto answer = TransportFaultInjector::getInstance()->maybeInjectRest("GET", resource);
        if (!answer) {
            return "-";
        }
        const std::string& body = answer->getBody();
        // The marker "title":" is 9 characters long, so start lands on the first character of the
        // title, and the next quote ends it.
        const std::size_t start = body.find("\"title\":\"") + 9;
        return body.substr(start, body.find('"', start) - start);
    }

    TransportFaultInjector* injector = TransportFaultInjector::getInstance();
};

TEST_F(FaultInjectorTest, TogglesDecideByResource)
{
    EXPECT_EQ(titleFor("/"), "-");
    // A toggle returns its new state: true here, and false when the global one is flipped back at
    // the end.
    EXPECT_TRUE(injector->toggleAIQueryMaintenance());
    EXPECT_TRUE(injector->toggleAIDialogMaintenance());
    // Both spellings, aiquery and aiQuery, are matched, and likewise for the dialog names. The
    // match is not a loose prefix: aiDialogsWebSocket passes through, although the plain resource
    // dialogs is caught.
    const struct {
        const char* resource;
        const char* title;
    } aiOnly[] = {{"/", "-"},
                  {"config", "-"},
                  {"aiqueryStatus", "AI Query maintenance"},
                  {"aiQueryWebSocket", "AI Query maintenance"},
                  {"aidialogStatus", "AI Dialog maintenance"},
                  {"aiDialogWebSocket", "AI Dialog maintenance"},
                  {"aiDialogsWebSocket", "-"},
                  {"dialogs", "AI Dialog maintenance"}};
    for (const auto& row : aiOnly) {
        EXPECT_EQ(titleFor(row.resource), row.title) << row.resource;
    }
    // The two AI toggles do not touch requests made by URL; the global one below does, whatever
    // the URL.
    EXPECT_FALSE(injector->maybeInjectUrl("GET", "https://a.example:443/x").has_value());

    EXPECT_TRUE(injector->toggleGlobalMaintenance());
    // The AI dialog toggle is still on, so this shows that global maintenance takes precedence
    // over it.
    EXPECT_EQ(titleFor("dialogs"), "Global maintenance");
    EXPECT_EQ(titleFor("/"), "Global maintenance");
    ASSERT_TRUE(injector->maybeInjectUrl("POST", "/anything").has_value());
    // Only the global toggle goes off here; TearDown takes care of the two AI toggles.
    EXPECT_FALSE(injector->toggleGlobalMaintenance());
}

TEST_F(FaultInjectorTest, MaintenanceAnswer)
{
    // The answer is built by a static method and needs no toggle to be on.
    const RestResponse answer = TransportFaultInjector::maintenanceResponse(ServiceId::GLOBAL);
    EXPECT_EQ(answer.getStatusCode(), 503);
    EXPECT_EQ(answer.getRetryAfterSeconds(), 10);
    EXPECT_EQ(answer.getBody(),
              R"({"reason":"Q7S01","title":"Global maintenance","detail":"Injected global )"
              R"(maintenance mode for UI and transport testing.","_links":{"self":{"href":)"
              R"("/q7recognition/resources/status"}}})");
    // The link is looked up by its name under _links in the body; the AI dialog answer points to a
    // status resource of its own.
    EXPECT_EQ(answer.getResourceUrl("self"), "/q7recognition/resources/status");
    EXPECT_EQ(
        TransportFaultInjector::maintenanceResponse(ServiceId::AI_DIALOG).getResourceUrl("self"),
        "/q7recognition/resources/status/aidialog");
}

}  // namespace
