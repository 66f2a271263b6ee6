#include "app/ServiceSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

TEST(ServiceSettingsTest, ParsesKeysCommentsAndBlanks)
{
    const ServiceSettings settings = ServiceSettings::parse(
        "# endpoints\n RECOGNITION_SERVER = https://a.example:33933 \r\n"
        "RECOGNITION_PROXY=https://b.example:443\nCLIENT_ID=app@example.org\n"
        "CLIENT_PASSWORD=s3cr=t\nSUPPORT_MAIL=help@example.org\nnonsense\nUNKNOWN=1\n",
        true);
    EXPECT_EQ(settings.recognitionServer, "https://a.example:33933");
    EXPECT_EQ(settings.recognitionProxy, "https://b.example:443");
    EXPECT_EQ(settings.clientId, "app@example.org");
    EXPECT_EQ(settings.clientPassword, "s3cr=t");
    EXPECT_EQ(settings.supportMail, "help@example.org");
    EXPECT_TRUE(settings.isConfigured());

    const ServiceSettings withoutCredentials =
        ServiceSettings::parse("RECOGNITION_SERVER=x\nCLIENT_ID=a\nCLIENT_PASSWORD=b\n", false);
    EXPECT_EQ(withoutCredentials.recognitionServer, "x");
    EXPECT_TRUE(withoutCredentials.clientId.empty());
    EXPECT_TRUE(withoutCredentials.clientPassword.empty());
    EXPECT_FALSE(withoutCredentials.isConfigured());
}

TEST(ServiceSettingsTest, CredentialsOnlyFromAPrivateFile)
{
    struct Case {
        unsigned owner, mode;
        bool allowed;
    };
    const Case cases[] = {
        {1000, 0600, true},  {1000, 0400, true},  {1000, 0640, false},
        {1000, 0604, false}, {1000, 0620, false}, {0, 0600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(ServiceSettings::isPrivateFile(c.owner, c.mode, 1000), c.allowed);
    }
}

TEST(ServiceSettingsTest, LoadReadsTheFileAndTheEnvironmentOverrides)
{
    TempDir dir;
    const auto file = dir.writeFile("service.conf", "CLIENT_ID=file-id\nCLIENT_PASSWORD=pw\n"
                                                    "RECOGNITION_SERVER=file-server\n");
    const wxString folder = wxString::FromUTF8(dir.path().string()) + "/";
    wxLogNull quiet;

    ::chmod(file.string().c_str(), 0600);
    ::setenv("Q7_RECOGNITION_SERVER", "env-server", 1);
    ServiceSettings settings = ServiceSettings::load(folder);
    ::unsetenv("Q7_RECOGNITION_SERVER");
    EXPECT_EQ(settings.recognitionServer, "env-server");
    EXPECT_EQ(settings.clientId, "file-id");
    EXPECT_EQ(settings.clientPassword, "pw");
    settings.wipe();
    EXPECT_TRUE(settings.clientPassword.empty());

    ::chmod(file.string().c_str(), 0644);
    const ServiceSettings exposed = ServiceSettings::load(folder);
    EXPECT_EQ(exposed.recognitionServer, "file-server");
    EXPECT_TRUE(exposed.clientId.empty());
    EXPECT_TRUE(exposed.clientPassword.empty());

    const ServiceSettings missing = ServiceSettings::load(folder + "nowhere/");
    EXPECT_FALSE(missing.isConfigured());
}

TEST(ServiceSettingsTest, PasswordsOfTheEnvironmentAreTakenOnceAndLeaveIt)
{
    TempDir dir;
    const wxString folder = wxString::FromUTF8(dir.path().string()) + "/";
    ::setenv("Q7_CLIENT_PASSWORD", "client-secret", 1);
    ::setenv("Q7_PROXY_PASSWORD", "proxy-secret", 1);
    ::setenv("Q7_CLIENT_ID", "client-id", 1);
    ServiceSettings settings = ServiceSettings::load(folder);
    EXPECT_EQ(settings.clientPassword, "client-secret");
    EXPECT_EQ(settings.proxyPassword, "proxy-secret");
    // A browser or mail program that q7 starts inherits neither password.
    EXPECT_EQ(std::getenv("Q7_CLIENT_PASSWORD"), nullptr);
    EXPECT_EQ(std::getenv("Q7_PROXY_PASSWORD"), nullptr);
    EXPECT_STREQ(std::getenv("Q7_CLIENT_ID"), "client-id") << "only secrets are removed";
    ::unsetenv("Q7_CLIENT_ID");
    settings.wipe();
    EXPECT_TRUE(settings.proxyPassword.empty());

    // The file may hold the proxy password as it holds the client's, when it is private.
    const auto file = dir.writeFile("service.conf", "PROXY_PASSWORD=from-file\n");
    ::chmod(file.string().c_str(), 0600);
    EXPECT_EQ(ServiceSettings::load(folder).proxyPassword, "from-file");
    ::chmod(file.string().c_str(), 0644);
    wxLogNull quiet;
    EXPECT_TRUE(ServiceSettings::load(folder).proxyPassword.empty());
}

TEST(ServiceSettingsTest, WebPagesAndSupportAddressAreSettings)
{
    const ServiceSettings settings = ServiceSettings::parse(
        "MANUAL_LINK=https://help.velmora.test/manual\n"
        "Q7_REGISTER_URI=https://account.velmora.test/register\nSUPPORT_MAIL=desk@velmora.test\n",
        false);
    const TextAddresses addresses = settings.textAddresses();
    EXPECT_EQ(addresses.webPages.find("MANUAL_LINK")->second, "https://help.velmora.test/manual");
    EXPECT_EQ(addresses.webPages.find("Q7_REGISTER_URI")->second,
              "https://account.velmora.test/register");
    EXPECT_TRUE(addresses.webPages.find("Q7X_WEB_URI") == addresses.webPages.end());
    EXPECT_EQ(addresses.supportMail, "desk@velmora.test");

    TempDir dir;
    ::setenv("Q7_Q7X_PRIVACY_POLICY_URI", "https://privacy.velmora.test", 1);
    const ServiceSettings loaded =
        ServiceSettings::load(wxString::FromUTF8(dir.path().string()) + "/");
    ::unsetenv("Q7_Q7X_PRIVACY_POLICY_URI");
    ASSERT_TRUE(loaded.webPages.find("Q7X_PRIVACY_POLICY_URI") != loaded.webPages.end());
    EXPECT_EQ(loaded.webPages.find("Q7X_PRIVACY_POLICY_URI")->second,
              "https://privacy.velmora.test");
}
