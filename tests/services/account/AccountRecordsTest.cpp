#include "services/account/dto/AddressDto.h"
#include "services/account/dto/AvvDto.h"
#include "services/account/dto/BookingDto.h"
#include "services/account/dto/CancellationDto.h"
#include "services/account/dto/QuotaDto.h"
#include "services/account/dto/SecurityCode.h"
#include "services/account/dto/UserDto.h"
#include "services/account/dto/Verification.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <stdexcept>

namespace {

/// Reads `text` into `record` as the clients do: links from "_links", then the fields; a text
/// that is not JSON reads as no JSON at all.
template <class Record> void readInto(Record& record, const std::string& text)
{
    json_error_t error;
    json_t* json = json_loads(text.c_str(), 0, &error);
    if (json != nullptr) {
        record.links = Record::readLinks(json);
    }
    record.deserializeJson(json);
    json_decref(json);
}

template <class Record> Record read(const std::string& text)
{
    Record record;
    readInto(record, text);
    return record;
}

TEST(AccountRecordsTest, NumberFieldsReadLeniently)
{
    const struct {
        const char* json;
        int value;
    } cases[] = {
        {R"({"codeLength": 6})", 6},
        {R"({"codeLength": "6"})", 6},
        {R"({"codeLength": "  6 digits"})", 6},
        {R"({"codeLength": "-3"})", -3},
        {R"({"codeLength": 6.0})", 0},
        {R"({"codeLength": "six"})", 0},
        {R"({"codeLength": "99999999999"})", 0},
        {R"({"codeLength": 99999999999})", 0},
        {R"({"codeLength": -2147483649})", 0},
        {R"({"codeLength": 2147483647})", 2147483647},
        {R"({"codeLength": true})", 0},
        {R"({"codeLength": null})", 0},
        {R"([6])", 0},
        {"not json", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(read<Verification>(row.json).codeLength, row.value);
        // Every number field of the records reads by the same rule.
        std::string quota = row.json;
        if (quota.find("codeLength") != std::string::npos) {
            quota.replace(quota.find("codeLength"), 10, "balance");
            EXPECT_EQ(read<QuotaDto>(quota).balance, row.value);
        }
    }
}

TEST(AccountRecordsTest, FlagsAreTrueOnlyForJsonTrue)
{
    const struct {
        const char* value;
        bool flag;
    } cases[] = {{"true", true}, {"false", false}, {"\"true\"", false},
                 {"1", false},   {"null", false},  {"{}", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        const std::string member = std::string(": ") + row.value + "}";
        EXPECT_EQ(read<UserDto>("{\"verificationPending\"" + member).verificationPending, row.flag);
        EXPECT_EQ(read<AvvDto>("{\"valid\"" + member).valid, row.flag);
        EXPECT_EQ(read<PageInfoDto>("{\"hasNext\"" + member).hasNext, row.flag);
        EXPECT_EQ(read<SecurityCode>("{\"expired\"" + member).expired, row.flag);
    }
}

TEST(AccountRecordsTest, TextFieldsTakeOnlyStrings)
{
    EXPECT_EQ(read<UserDto>(R"({"firstName": "Ada"})").firstName, "Ada");
    EXPECT_EQ(read<UserDto>(R"({"firstName": null})").firstName, "");
    EXPECT_EQ(read<UserDto>(R"({"firstName": 5})").firstName, "");
    EXPECT_EQ(read<AddressDto>(R"({"zipCode": 12345})").zipCode, "");
}

TEST(AccountRecordsTest, ReadingReplacesEveryField)
{
    UserDto user = read<UserDto>(
        R"({"firstName": "Ada", "lastName": "L", "locale": "de", "verificationPending": true})");
    EXPECT_TRUE(user.verificationPending);
    readInto(user, "not json");
    EXPECT_EQ(user.firstName, "");
    EXPECT_EQ(user.locale, "");
    EXPECT_FALSE(user.verificationPending);
}

TEST(AccountRecordsTest, WrittenKeysAndOrder)
{
    UserDto user = read<UserDto>(
        R"({"firstName": "Ada", "lastName": "L", "locale": "de", "verificationPending": true})");
    SecurityCode code;
    code.securityCode = "123456";
    code.length = 6;
    UserCredentialsStatusDto status = read<UserCredentialsStatusDto>(
        R"({"email": "a@b", "passwordUpdatePending": true,
            "_embedded": {"securityCode": {"securityCode": "9", "length": 1}}})");
    Verification verification;
    verification.codeLength = 4;
    PasswordLossResponse loss;
    loss.passwordUpdatePending = true;
    loss.passwordCodeLength = 8;
    IncomingAvvDto incoming;
    const struct {
        std::string written;
        const char* expected;
    } cases[] = {
        {user.serialize(), R"({"firstName": "Ada", "lastName": "L", "locale": "de"})"},
        {LocaleDto("de").serialize(), R"({"locale": "de"})"},
        {status.serialize(),
         R"({"email": "a@b", "keyringKey": "", "emailUpdatePending": false, "waitingEmail": "", )"
         R"("passwordUpdatePending": true})"},
        {code.serialize(), R"({"securityCode": "123456", "expired": false, "length": 6})"},
        {SecurityCodeAndMail("a@b.de", "42").serialize(),
         R"({"email": "a@b.de", "securityCode": "42"})"},
        {verification.serialize(),
         R"({"verificationPending": false, "verificationCode": "", "codeLength": 4, )"
         R"("verificationCodeExpired": false})"},
        {loss.serialize(), R"({"passwordUpdatePending": true, "passwordCodeLength": 8})"},
        {AddressDto().serialize(),
         R"({"street1": "", "street2": "", "zipCode": "", "state": "", "country": "", )"
         R"("city": "", "organization": ""})"},
        {incoming.serialize(), R"({"dataNature": "", "dataSubjects": ""})"},
        {ChargeCodeDto("VOUCHER-1").serialize(), R"({"chargeCode": "VOUCHER-1"})"},
        {CancellationDto().serialize(), "{}"},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(row.written, row.expected);
    }
}

TEST(AccountRecordsTest, TextThatIsNotUtf8IsLeftOutOfTheOutput)
{
    UserDto user;
    user.firstName = "\xff\xfe";
    user.lastName = "L";
    EXPECT_EQ(user.serialize(), R"({"lastName": "L", "locale": ""})");
}

TEST(AccountRecordsTest, ResponseOnlyRecordsRefuseToWrite)
{
    const struct {
        std::function<std::string()> write;
        const char* message;
    } cases[] = {
        {[] { return QuotaDto().serialize(); },
         "QuotaDto::serialize() is not supported (response-only DTO)"},
        {[] { return BookingDto().serialize(); },
         "BookingDto::serialize() is not supported (response-only DTO)"},
        {[] { return BookingsPageDto().serialize(); },
         "BookingsPageDto::serialize() is not supported (response-only DTO)"},
        {[] { return PageInfoDto().serialize(); },
         "PageInfoDto::serialize() is not supported (response-only DTO)"},
    };
    for (const auto& row : cases) {
        try {
            row.write();
            ADD_FAILURE() << row.message;
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), row.message);
        }
    }
}

TEST(AccountRecordsTest, EmbeddedSecurityCode)
{
    const auto status = read<UserCredentialsStatusDto>(
        R"({"emailUpdatePending": true, "waitingEmail": "new@b",
            "_embedded": {"securityCode": {"length": "6", "expired": false,
                          "_links": {"self": {"href": "/code"}}}}})");
    EXPECT_TRUE(status.emailUpdatePending);
    EXPECT_EQ(status.waitingEmail, "new@b");
    EXPECT_TRUE(status.hasSecurityCode);
    EXPECT_EQ(status.securityCode.length, 6);
    EXPECT_EQ(status.securityCode.getSelf(), "/code");

    for (const char* other : {R"({"_embedded": {"securityCode": []}})",
                              R"({"_embedded": {"securityCode": "123"}})", "not json"}) {
        SCOPED_TRACE(other);
        UserCredentialsStatusDto used = status;
        readInto(used, other);
        EXPECT_FALSE(used.hasSecurityCode);
        // The code read before stays; only an embedded code replaces it.
        EXPECT_EQ(used.securityCode.length, 6);
        CancellationDto cancellation;
        readInto(cancellation, other);
        EXPECT_FALSE(cancellation.hasSecurityCode);
    }
    const auto cancellation = read<CancellationDto>(
        R"({"_embedded": {"securityCode": {"length": 8, "_links": {"self": {"href": "/c"}}}}})");
    EXPECT_TRUE(cancellation.hasSecurityCode);
    EXPECT_EQ(cancellation.securityCode.length, 8);
    EXPECT_EQ(cancellation.securityCode.getSelf(), "/c");
}

TEST(AccountRecordsTest, SecurityCodeAndMailReadsTheCodeThenTheMail)
{
    const auto code = read<SecurityCodeAndMail>(
        R"({"email": "a@b", "securityCode": "77", "expired": true, "length": 2})");
    EXPECT_EQ(code.email, "a@b");
    EXPECT_EQ(code.securityCode, "77");
    EXPECT_TRUE(code.expired);
    EXPECT_EQ(code.length, 2);
}

TEST(AccountRecordsTest, AddressListChoosesItsArray)
{
    const auto one = [](const char* city) {
        return std::string(R"({"city": ")") + city + R"(", "_links": {"self": {"href": "/)" + city +
               R"("}}})";
    };
    const struct {
        std::string json;
        std::vector<std::string> cities;
    } cases[] = {
        {R"({"_embedded": {"addresses": []}})", {}},
        {R"({"_embedded": {"addresses": [)" + one("A") + R"(]}, "addresses": [)" + one("B") + "]}",
         {"A"}},
        {R"({"addresses": [)" + one("B") + "," + one("C") + "]}", {"B", "C"}},
        {R"({"_embedded": {"addresses": []}, "addresses": [)" + one("B") + "]}", {}},
        {R"({"_embedded": {"addresses": {}}, "addresses": [)" + one("B") + "]}", {"B"}},
        {R"({"_embedded": {"addresses": {}}})", {}},
        {R"({"addresses": [5, )" + one("D") + "]}", {"", "D"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.json);
        AddressesDto list = read<AddressesDto>(R"({"addresses": [{"city": "old"}]})");
        readInto(list, row.json);
        std::vector<std::string> cities;
        for (const AddressDto& address : list.addresses) {
            cities.push_back(address.city);
        }
        EXPECT_EQ(cities, row.cities);
        EXPECT_EQ(list.firstAddressSelf().has_value(), !row.cities.empty() && !cities[0].empty());
    }
    const auto list = read<AddressesDto>(R"({"addresses": [{"city": "A"}, )" + one("B") + "]}");
    EXPECT_FALSE(list.firstAddressSelf().has_value());
    EXPECT_EQ(list.addresses[1].getSelf(), "/B");
}

TEST(AccountRecordsTest, AddressEqualityIgnoresLinks)
{
    AddressDto a = read<AddressDto>(R"({"city": "Bonn", "_links": {"self": {"href": "/1"}}})");
    AddressDto b = read<AddressDto>(R"({"city": "Bonn"})");
    EXPECT_TRUE(a == b);
    b.city = "Bonn ";
    EXPECT_FALSE(a == b);
}

TEST(AccountRecordsTest, AddressListWritesEmbeddedArray)
{
    AddressesDto list;
    list.addresses.push_back(read<AddressDto>(R"({"street1": "S", "city": "C"})"));
    EXPECT_EQ(list.serialize(),
              R"({"_embedded": {"addresses": [{"street1": "S", "street2": "", "zipCode": "", )"
              R"("state": "", "country": "", "city": "C", "organization": ""}]}})");
}

TEST(AccountRecordsTest, AgreementStatusWireStrings)
{
    const struct {
        const char* wire;
        AvvStatusCode code;
    } avvCases[] = {{"cancelled", AvvStatusCode::CANCELLED},
                    {"outdated", AvvStatusCode::OUTDATED},
                    {"valid", AvvStatusCode::VALID},
                    {"unknown", AvvStatusCode::UNKNOWN},
                    {"Valid", AvvStatusCode::UNKNOWN},
                    {"VALID", AvvStatusCode::UNKNOWN},
                    {"", AvvStatusCode::UNKNOWN}};
    for (const auto& row : avvCases) {
        EXPECT_EQ(AvvDto::parseAvvStatusCode(row.wire), row.code) << row.wire;
    }
    const struct {
        const char* wire;
        GlobalAvvStatusCode code;
    } globalCases[] = {{"missing", GlobalAvvStatusCode::MISSING},
                       {"outdated", GlobalAvvStatusCode::OUTDATED},
                       {"requirements_missing", GlobalAvvStatusCode::REQUIREMENTS_MISSING},
                       {"requirements missing", GlobalAvvStatusCode::UNKNOWN},
                       {"valid", GlobalAvvStatusCode::VALID},
                       {"unknown", GlobalAvvStatusCode::UNKNOWN}};
    for (const auto& row : globalCases) {
        EXPECT_EQ(AvvsDto::parseGlobalAvvStatusCode(row.wire), row.code) << row.wire;
    }
    EXPECT_EQ(AvvDto::serializeAvvStatusCode(static_cast<AvvStatusCode>(9)), "unknown");
    EXPECT_EQ(AvvsDto::serializeGlobalAvvStatusCode(GlobalAvvStatusCode::REQUIREMENTS_MISSING),
              "requirements_missing");
    EXPECT_EQ(AvvsDto::serializeGlobalAvvStatusCode(static_cast<GlobalAvvStatusCode>(-1)),
              "unknown");

    const auto avv = read<AvvDto>(R"({"version": "3"})");
    EXPECT_EQ(avv.status, AvvStatusCode::UNKNOWN);
    EXPECT_NE(avv.serialize().find(R"("status": "unknown")"), std::string::npos);
}

TEST(AccountRecordsTest, AgreementRoundTrip)
{
    const auto avv = read<AvvDto>(
        R"({"version": "2", "valid": true, "html": "<p>x</p>", "dataNature": "n",
            "dataSubjects": "s", "status": "valid", "extendedStatus": "outdated",
            "extendedStatusTitle": "t", "extendedStatusDetail": "d", "firstName": "f",
            "lastName": "l", "street1": "s1", "street2": "s2", "zipCode": "z", "state": "st",
            "city": "c", "country": "co", "organization": "o", "dateContract": "2024-01-02",
            "technicalId": "T1", "locale": "de"})");
    const auto again = read<AvvDto>(avv.serialize());
    EXPECT_EQ(again.serialize(), avv.serialize());
    EXPECT_TRUE(again.valid);
    EXPECT_EQ(again.extendedStatus, AvvStatusCode::OUTDATED);
    EXPECT_EQ(again.locale, "de");
    EXPECT_EQ(avv.serialize().rfind(R"({"version": "2", "valid": true, "html")", 0), 0U);
}

TEST(AccountRecordsTest, AgreementListChoosesItsArrayAndFinds)
{
    EXPECT_TRUE(read<AvvsDto>("not json").advs.empty());
    EXPECT_EQ(read<AvvsDto>("not json").advStatus, GlobalAvvStatusCode::UNKNOWN);
    const auto top = read<AvvsDto>(
        R"({"advStatus": "valid", "advs": [{"technicalId": "A"}, {"technicalId": "B"}]})");
    ASSERT_EQ(top.advs.size(), 2U);
    EXPECT_EQ(top.advStatus, GlobalAvvStatusCode::VALID);
    EXPECT_EQ(top.extendedAdvStatus, GlobalAvvStatusCode::UNKNOWN);
    EXPECT_TRUE(read<AvvsDto>(R"({"_embedded": {"advs": []}, "advs": [{"technicalId": "A"}]})")
                    .advs.empty());

    const auto list = read<AvvsDto>(
        R"({"_embedded": {"advs": [{"technicalId": "X", "version": "1",
             "_links": {"cancel": {"href": "/c"}}}, {"technicalId": "X", "version": "2"},
             {"version": "3"}, 7]}})");
    ASSERT_EQ(list.advs.size(), 4U);
    EXPECT_EQ(list.advs[0].links.at("cancel"), "/c");
    EXPECT_EQ(list.findByTechnicalId("X")->version, "1");
    EXPECT_EQ(list.findByTechnicalId("")->version, "3");
    EXPECT_FALSE(list.findByTechnicalId("Y").has_value());
    EXPECT_EQ(list.advs[3].status, AvvStatusCode::UNKNOWN);

    AvvsDto written;
    written.advStatus = GlobalAvvStatusCode::MISSING;
    written.advs.push_back(read<AvvDto>(R"({"technicalId": "A"})"));
    const auto back = read<AvvsDto>(written.serialize());
    EXPECT_EQ(back.advStatus, GlobalAvvStatusCode::MISSING);
    ASSERT_EQ(back.advs.size(), 1U);
    EXPECT_EQ(back.advs[0].technicalId, "A");
    EXPECT_EQ(written.serialize().rfind(R"({"advStatus": "missing", "extendedAdvStatus": )", 0),
              0U);
}

TEST(AccountRecordsTest, QuotaEqualityIsOverTheNumbers)
{
    auto a = read<QuotaDto>(R"({"balance": "120", "balanceTxt": "2 h"})");
    auto b = read<QuotaDto>(R"({"balance": 120, "balanceTxt": "120 min"})");
    EXPECT_EQ(a.balance, 120);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    b.pending = 1;
    EXPECT_TRUE(a != b);
    EXPECT_EQ(read<QuotaDto>(R"({"balance": 12.5})").balance, 0);
}

TEST(AccountRecordsTest, ChargeCodeIgnoresReading)
{
    ChargeCodeDto code("ABC");
    readInto(code, R"({"chargeCode": "other"})");
    EXPECT_EQ(code.chargeCode, "ABC");
}

TEST(AccountRecordsTest, BookingsPage)
{
    BookingsPageDto page = read<BookingsPageDto>(
        R"({"_embedded": {"bookings": [{"type": "VOUCHER", "amount": "60",
              "_links": {"self": {"href": "/b1"}}}, 3]},
            "_pageInfo": {"bookings": {"pageStart": 1, "pageEnd": 2, "totalSize": 5000000000,
              "pageNumber": 1, "pageSize": 2, "configuredPageSize": 20, "maxPageNumber": 3,
              "hasNext": true, "_links": {"next": {"href": "/p2"}}}}})");
    ASSERT_EQ(page.bookings.size(), 2U);
    EXPECT_EQ(page.bookings[0].amount, 60);
    EXPECT_EQ(page.bookings[0].getSelf(), "/b1");
    EXPECT_EQ(page.bookings[1], BookingDto());
    EXPECT_EQ(page.pageInfo.totalSize, 5000000000LL);
    EXPECT_TRUE(page.pageInfo.hasNext);
    EXPECT_EQ(page.pageInfo.maxPageNumber, 3);
    EXPECT_EQ(page.pageInfo.links.at("next"), "/p2");

    readInto(page, R"({"bookings": [{"type": "X"}]})");
    EXPECT_TRUE(page.bookings.empty());
    EXPECT_EQ(page.pageInfo, PageInfoDto());
    EXPECT_TRUE(page.pageInfo.links.empty());

    readInto(page, R"({"_embedded": {"bookings": []}, "_pageInfo": {"bookings": {"pageEnd": 4}}})");
    EXPECT_TRUE(page.bookings.empty());
    EXPECT_EQ(page.pageInfo.pageEnd, 4);

    EXPECT_EQ(read<PageInfoDto>(R"({"totalSize": "42"})").totalSize, 0);
    PageInfoDto kept;
    kept.totalSize = 9;
    readInto(kept, R"({"totalSize": 1.5})");
    EXPECT_EQ(kept.totalSize, 9);
}

TEST(AccountRecordsTest, BookingsQueryParameters)
{
    const auto date = [](int year, int month, int day, int hour, int minute) {
        return Poco::DateTime(year, month, day, hour, minute);
    };
    BookingsQuery paging;
    paging.page = 2;
    paging.pageSize = 5;
    BookingsQuery full;
    full.page = 0;
    full.pageSize = -1;
    full.sortField = "bookingDate";
    full.sortOrder = "DESC";
    full.bookingDateFrom = date(2024, 3, 5, 17, 30);
    full.bookingDateTo = date(987, 12, 31, 23, 59);
    const struct {
        BookingsQuery query;
        std::vector<std::pair<std::string, std::string>> parameters;
    } cases[] = {
        {BookingsQuery(), {}},
        {paging, {{"page", "2"}, {"pageSize", "5"}}},
        {full,
         {{"bookingDate<=", "0987-12-31"},
          {"bookingDate>=", "2024-03-05"},
          {"page", "0"},
          {"pageSize", "-1"},
          {"sortField", "bookingDate"},
          {"sortOrder", "DESC"}}},
    };
    for (const auto& row : cases) {
        const auto parameters = row.query.toQueryParams();
        using Pairs = std::vector<std::pair<std::string, std::string>>;
        EXPECT_EQ(Pairs(parameters.begin(), parameters.end()), row.parameters);
    }
}

}  // namespace
