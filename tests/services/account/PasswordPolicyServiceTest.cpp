/*
 * Checks the process-wide PasswordPolicyService against a local TestService: how it reads answers,
 * when it remembers one and when it gives up its client. A check that memory can't answer reads
 * the root if the client is new and then posts the password. The tests therefore count root reads
 * and POSTs to tell a kept client from a new one and a remembered answer from a fresh one. The
 * service and mainPrefs outlive a test, so SetUp and TearDown must put both into a known state.
 */
#include "services/account/PasswordPolicyService.h"
#include "AccountService.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Texts = std::vector<wxString>;

class PasswordPolicyServiceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must come before a test makes its first client, which has to accept the test service's
        // certificate. The short pause and timeout keep failing requests from slowing the suite.
        Q7RestClient::setExtraCaFile(TestCertificates::get().caFile);
        ClientFactory::setClientTuning([](Q7RestClient& client) {
            using namespace std::chrono_literals;
            client.setRetryPause(1ms);
            client.setProbeTimeout(2s);
        });
    }
    // The tuning is static and would otherwise reach the clients of later suites.
    static void TearDownTestSuite() { ClientFactory::setClientTuning(nullptr); }

    void SetUp() override
    {
        m_previousPrefs = mainPrefs;
        mainPrefs = &prefs;
        setLanguage("en");
        // The instance is shared by the tests, so servers are cleared before this test's own is
        // added.
        policy().getServerConfig().clearServers();
        policy().getServerConfig().addServer(service.baseUrl());
        // Setting credentials also empties the memory of answers. Without that, a password such as
        // "x", which several tests use, could be answered from an earlier test.
        policy().setClientCredentials(credentials());
        testing::internal::CaptureStdout();
    }
    // Ends the capture started in SetUp, as only one may be active at a time, and prints the
    // output only for a failed test.
    void TearDown() override
    {
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
        policy().getServerConfig().clearServers();
        policy().setClientCredentials(Credentials());
        // mainPrefs points to a member of this fixture and would dangle once the fixture is
        // destroyed.
        mainPrefs = m_previousPrefs;
    }

    static PasswordPolicyService& policy() { return PasswordPolicyService::getInstance(); }
    Credentials credentials() const
    {
        return Credentials(service.user(), SecretValue(wxString::FromUTF8(service.password())));
    }
    // Changes the object mainPrefs points to, so the next check already sees the new language.
    void setLanguage(const wxString& language)
    {
        preferenceMap entries;
        entries[PREFID_LANGUAGE] = language;
        prefs.SetPreferences(entries);
    }
    // Counts the logged requests of one method to a resource; an empty name stands for the root,
    // which AccountService::path does not cover.
    std::size_t count(const std::string& method, const std::string& below) const
    {
        const std::string path = below.empty() ? TestService::ROOT : AccountService::path(below);
        std::size_t found = 0;
        for (const LoggedRequest& request : service.requestsFor(path)) {
            found += request.method == method ? 1 : 0;
        }
        return found;
    }

    // Declared before account, which keeps a reference to it and must be destroyed first.
    TestService service;
    AccountService account{service};
    PreferenceManager prefs{"prefs"};

private:
    PreferenceManager* m_previousPrefs = nullptr;
};

TEST_F(PasswordPolicyServiceTest, ServiceRulesAreReportedAndMissingOnesListed)
{
    const auto weak = policy().validatePassword("short");
    EXPECT_TRUE(weak.answered);
    EXPECT_FALSE(weak.valid);
    // "short" has five characters and no digit, so it breaks both rules and the missing ones equal
    // the full list.
    EXPECT_EQ(weak.rules, (Texts{"At least 8 characters", "A digit"}));
    EXPECT_TRUE(weak.matchedRules.empty());
    EXPECT_EQ(weak.missingRules, weak.rules);
    const auto requests = service.requestsFor(AccountService::path("validatePassword"));
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].body, R"({"password": "short"})");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].header("Accept-Language"), "en");

    const auto strong = policy().validatePassword(wxString::FromUTF8("lang genug 1 ä"));
    EXPECT_TRUE(strong.valid);
    EXPECT_TRUE(strong.missingRules.empty());
    // The umlaut travels as its two UTF-8 bytes, not as an escape sequence.
    EXPECT_EQ(service.requestsFor(AccountService::path("validatePassword")).back().body,
              "{\"password\": \"lang genug 1 \xc3\xa4\"}");
}

TEST_F(PasswordPolicyServiceTest, ARepeatedPasswordIsAnsweredFromMemory)
{
    const auto first = policy().validatePassword("password1");
    const auto second = policy().validatePassword("password1");
    EXPECT_EQ(count("POST", "validatePassword"), 1U);
    EXPECT_EQ(second.valid, first.valid);
    EXPECT_EQ(second.matchedRules, first.matchedRules);
    // Root reads are compared with this count rather than with a fixed number, since only a change
    // matters.
    const std::size_t rootReads = count("GET", "");

    // Another password asks again on the same client; the root is not read again.
    policy().validatePassword("other");
    EXPECT_EQ(count("POST", "validatePassword"), 2U);
    EXPECT_EQ(count("GET", ""), rootReads);

    // A new language makes a new client that reads the root again.
    setLanguage("de");
    // "other" was answered just before, yet it is posted again: the language change drops the
    // memory along with the client.
    policy().validatePassword("other");
    EXPECT_EQ(count("POST", "validatePassword"), 3U);
    EXPECT_GT(count("GET", ""), rootReads);
    EXPECT_EQ(service.requestsFor(AccountService::path("validatePassword"))
                  .back()
                  .header("Accept-Language"),
              "de");
}

TEST_F(PasswordPolicyServiceTest, OnlyGermanIsKeptAsTheLanguage)
{
    setLanguage("fr");
    policy().validatePassword("x");
    EXPECT_EQ(service.requestsFor(AccountService::path("validatePassword"))
                  .back()
                  .header("Accept-Language"),
              "en");
    // Without preferences the language is English as well. The password has to differ from "x",
    // whose answer is still remembered for English.
    mainPrefs = nullptr;
    policy().validatePassword("y");
    EXPECT_EQ(service.requestsFor(AccountService::path("validatePassword"))
                  .back()
                  .header("Accept-Language"),
              "en");
    mainPrefs = &prefs;
}

TEST_F(PasswordPolicyServiceTest, AnswersOfTheService)
{
    // Missing rules are the rules without the matched ones: A, B less A leaves B, and hint H is
    // ignored. If a refused password matched every rule, the hints explain the refusal instead
    // ("Too common"); a valid one lists nothing. The comparison respects case, so "a" does not
    // match "A". Entries that are not strings, such as 5, are skipped and duplicates stay. Only a
    // JSON true counts as valid, not "true" or 1, and rules given as an object count as none.
    const struct {
        const char* answer;
        bool valid;
        Texts rules;
        Texts missing;
    } cases[] = {
        {R"({"validPW": false, "passwordRules": ["A", "B"], "matchedPasswordRules": ["A"],
             "passwordHints": ["H"]})",
         false,
         {"A", "B"},
         {"B"}},
        {R"({"validPW": false, "passwordRules": ["A", "B"], "matchedPasswordRules": ["B", "A"],
             "passwordHints": ["Too common"]})",
         false,
         {"A", "B"},
         {"Too common"}},
        {R"({"validPW": true, "passwordRules": ["A"], "matchedPasswordRules": ["A"],
             "passwordHints": ["Too common"]})",
         true,
         {"A"},
         {}},
        {R"({"validPW": false, "passwordRules": ["A", 5, "B"], "matchedPasswordRules": ["a"]})",
         false,
         {"A", "B"},
         {"A", "B"}},
        {R"({"validPW": "true", "passwordRules": ["A", "A"], "matchedPasswordRules": []})",
         false,
         {"A", "A"},
         {"A", "A"}},
        {R"({"validPW": 1, "passwordRules": {"A": 1}})", false, {}, {}},
        {R"({})", false, {}, {}},
    };
    int index = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.answer);
        account.setValidateAnswer(std::string(row.answer));
        // A new password each time, so that the answer is not taken from memory.
        const auto result = policy().validatePassword(wxString::Format("pw%d", index++));
        // Any of these JSON objects counts as an answer, even the empty one; only its fields fall
        // back to false or empty lists.
        EXPECT_TRUE(result.answered);
        EXPECT_EQ(result.valid, row.valid);
        EXPECT_EQ(result.rules, row.rules);
        EXPECT_EQ(result.missingRules, row.missing);
    }
}

TEST_F(PasswordPolicyServiceTest, AnAnswerThatIsNotJsonKeepsClientAndMemory)
{
    policy().validatePassword("remembered1");
    account.setValidateAnswer(std::string("<html>busy</html>"));
    const auto garbled = policy().validatePassword("new one");
    // The request itself succeeded, but a body that is not JSON tells nothing about the password.
    EXPECT_FALSE(garbled.answered);
    const std::size_t rootReads = count("GET", "");
    const std::size_t posts = count("POST", "validatePassword");
    EXPECT_TRUE(policy().validatePassword("remembered1").answered);
    // The earlier answer still comes from memory, without a further POST.
    EXPECT_EQ(count("POST", "validatePassword"), posts);
    account.setValidateAnswer(std::nullopt);
    // The unanswered result was not remembered, so the same password is asked again and now gets
    // the service's own rules.
    EXPECT_TRUE(policy().validatePassword("new one").answered);
    // No root read since the garbled answer means that the client was kept.
    EXPECT_EQ(count("GET", ""), rootReads);
}

TEST_F(PasswordPolicyServiceTest, AFailedRequestDropsClientAndMemory)
{
    policy().validatePassword("remembered1");
    const std::size_t rootReads = count("GET", "");
    // Applies to the next POST only, so the check after it is answered normally.
    account.refuse("POST", "validatePassword", 500);
    const auto failed = policy().validatePassword("another");
    EXPECT_FALSE(failed.answered);
    EXPECT_FALSE(failed.valid);
    EXPECT_TRUE(failed.rules.empty());
    EXPECT_TRUE(policy().validatePassword("remembered1").answered);
    // One POST each for the first check, the refused one and the repeat. The repeat is no longer
    // answered from memory, and the refused POST was not retried.
    EXPECT_EQ(count("POST", "validatePassword"), 3U);
    EXPECT_GT(count("GET", ""), rootReads);
}

// Takes away one precondition at a time. Each setup step restores what the previous one removed,
// so that only the intended gap is tested.
TEST_F(PasswordPolicyServiceTest, UnansweredWithoutCredentialsServersOrLink)
{
    const auto expectUnanswered = [](const PasswordPolicyValidationResult& result) {
        EXPECT_FALSE(result.answered);
        EXPECT_FALSE(result.valid);
        EXPECT_TRUE(result.rules.empty());
        EXPECT_TRUE(result.matchedRules.empty());
        EXPECT_TRUE(result.missingRules.empty());
    };
    policy().setClientCredentials(Credentials());
    expectUnanswered(policy().validatePassword("x"));
    // Without credentials the check ends before it sends anything; the same holds below without
    // servers.
    EXPECT_TRUE(service.requests().empty());

    policy().setClientCredentials(credentials());
    policy().getServerConfig().clearServers();
    expectUnanswered(policy().validatePassword("x"));
    EXPECT_TRUE(service.requests().empty());

    policy().getServerConfig().addServer(service.baseUrl());
    // A root that offers only its self link leaves no way to the password check, so the walk ends
    // without a POST.
    service.setResource(TestService::ROOT, TestService::halBody({{"self", TestService::ROOT}}));
    expectUnanswered(policy().validatePassword("x"));
    EXPECT_EQ(count("POST", "validatePassword"), 0U);

    // Client credentials the service refuses: the root read fails with 401.
    policy().setClientCredentials(Credentials("someone", SecretValue(wxString("wrong password"))));
    expectUnanswered(policy().validatePassword("x"));
    EXPECT_EQ(count("POST", "validatePassword"), 0U);
}

TEST_F(PasswordPolicyServiceTest, NewCredentialsForgetTheRememberedAnswer)
{
    policy().validatePassword("remembered1");
    // The values are the same as before; setting them is enough to forget the answers.
    policy().setClientCredentials(credentials());
    policy().validatePassword("remembered1");
    EXPECT_EQ(count("POST", "validatePassword"), 2U);
}

TEST_F(PasswordPolicyServiceTest, ChecksFromTwoThreadsRunOneAfterTheOther)
{
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element and the vector never moves.
    // They need no lock for that.
    std::vector<PasswordPolicyValidationResult> results(4);
    for (std::size_t index = 0; index < results.size(); ++index) {
        // The index is captured by value because the loop changes it while the threads run.
        threads.emplace_back(
            [&results, index] { results[index] = policy().validatePassword("same password 1"); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto& result : results) {
        EXPECT_TRUE(result.valid);
    }
    // The first check posts and the others find its answer in memory. That works only if they wait
    // until it is finished; overlapping checks would post more than once.
    EXPECT_EQ(count("POST", "validatePassword"), 1U);
}

}  // namespace
