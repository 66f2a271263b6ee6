#pragma once

#include "services/transport/DTOMapper.h"

#include <optional>
#include <string>
#include <vector>

/// The status of one data-processing agreement; travels as its lower-case wire string.
enum class AvvStatusCode { CANCELLED = 0, OUTDATED = 1, UNKNOWN = 2, VALID = 3 };

/// The overall agreement status of the account.
enum class GlobalAvvStatusCode {
    MISSING = 0,
    OUTDATED = 1,
    REQUIREMENTS_MISSING = 2,
    VALID = 3,
    UNKNOWN = 4
};

/// One data-processing agreement: its text, its parties' data and its status. Its links name
/// where it is read again ("self"), cancelled ("cancel") and sent again ("resend").
class AvvDto : public DTOMapper<AvvDto> {
public:
    /// The enumerator of exactly that wire string; anything else is UNKNOWN.
    static AvvStatusCode parseAvvStatusCode(const std::string& text);
    /// The wire string; "unknown" for a value outside the enumeration.
    static std::string serializeAvvStatusCode(AvvStatusCode code);

    void deserializeJson(json_t* json) override;
    std::string serialize() const override;

    std::string version;
    bool valid = false;
    std::string html;
    std::string dataNature;
    std::string dataSubjects;
    AvvStatusCode status = AvvStatusCode::UNKNOWN;
    AvvStatusCode extendedStatus = AvvStatusCode::UNKNOWN;
    std::string extendedStatusTitle;
    std::string extendedStatusDetail;
    std::string firstName;
    std::string lastName;
    std::string street1;
    std::string street2;
    std::string zipCode;
    std::string state;
    std::string city;
    std::string country;
    std::string organization;
    std::string dateContract;
    std::string technicalId;
    std::string locale;
};

/// The user's agreements with the account's overall agreement status.
class AvvsDto : public DTOMapper<AvvsDto> {
public:
    static GlobalAvvStatusCode parseGlobalAvvStatusCode(const std::string& text);
    static std::string serializeGlobalAvvStatusCode(GlobalAvvStatusCode code);

    /// Replaces the list: "_embedded"."advs", else a top-level "advs" array.
    void deserializeJson(json_t* json) override;
    std::string serialize() const override;

    /// A copy of the first agreement with exactly that identifier.
    std::optional<AvvDto> findByTechnicalId(const std::string& technicalId) const;

    std::vector<AvvDto> advs;
    GlobalAvvStatusCode advStatus = GlobalAvvStatusCode::UNKNOWN;
    GlobalAvvStatusCode extendedAdvStatus = GlobalAvvStatusCode::UNKNOWN;
    std::string extendedAdvStatusDetail;
    std::string extendedAdvStatusTitle;
};

/// The user's answers for a new agreement.
class IncomingAvvDto : public DTOMapper<IncomingAvvDto> {
public:
    void deserializeJson(json_t* json) override;
    std::string serialize() const override;

    std::string dataNature;
    std::string dataSubjects;
};
