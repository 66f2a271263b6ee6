#include "services/transport/AuthorizedRequest.h"

#include <Poco/Net/HTTPBasicCredentials.h>
#include <gtest/gtest.h>

#include <string>

TEST(AuthorizedRequestTest, TheHeaderIsTheStandardBasicFormAndLeavesWithTheRequest)
{
    struct Case {
        std::string user;
        std::string password;
    };
    // Every length modulo three, an empty user and password, bytes beyond ASCII and a colon in
    // the password.
    const Case cases[] = {
        {"", ""},
        {"a", ""},
        {"ann@example.org", "s3cr3t"},
        {"ann@example.org", "s3cr3t!"},
        {"ann@example.org", "s3cr3t!?"},
        {"j\xc3\xbcrgen", "p\xc3\xa4:ss\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user + ":" + c.password);
        Poco::Net::HTTPRequest expected;
        Poco::Net::HTTPBasicCredentials(c.user, c.password).authenticate(expected);

        AuthorizedRequest request(Poco::Net::HTTPRequest::HTTP_GET, "/");
        request.authorize(c.user, c.password);
        EXPECT_EQ(request.get(Poco::Net::HTTPRequest::AUTHORIZATION),
                  expected.get(Poco::Net::HTTPRequest::AUTHORIZATION));

        request.wipeAuthorization();
        EXPECT_FALSE(request.has(Poco::Net::HTTPRequest::AUTHORIZATION));
    }
}
