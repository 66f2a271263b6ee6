#include "services/transport/AuthorizedRequest.h"

#include "utils/StringUtils.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<char, 64> BASE64_DIGITS = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
    'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};
constexpr char BASIC_PREFIX[] = "Basic ";

/// The stored header value, which the request owns and which is not shared.
std::string& storedAuthorization(Poco::Net::HTTPRequest& request)
{
    return const_cast<std::string&>(request.get(Poco::Net::HTTPRequest::AUTHORIZATION));
}

}  // namespace

AuthorizedRequest::~AuthorizedRequest()
{
    wipeAuthorization();
}

void AuthorizedRequest::authorize(const std::string& user, const std::string& password)
{
    const std::size_t pairLength = user.size() + 1 + password.size();
    const auto pairByte = [&](std::size_t index) -> unsigned {
        if (index < user.size()) {
            return static_cast<unsigned char>(user[index]);
        }
        if (index == user.size()) {
            return ':';
        }
        return static_cast<unsigned char>(password[index - user.size() - 1]);
    };
    // A placeholder of the final length is copied into the request; its characters are then
    // overwritten in place, so the collection's copies never held the secret.
    const std::size_t prefixLength = sizeof(BASIC_PREFIX) - 1;
    set(AUTHORIZATION, std::string(prefixLength + 4 * ((pairLength + 2) / 3), '='));
    std::string& value = storedAuthorization(*this);
    value.replace(0, prefixLength, BASIC_PREFIX);
    std::size_t out = prefixLength;
    for (std::size_t index = 0; index < pairLength; index += 3) {
        const std::size_t left = pairLength - index;
        unsigned group = pairByte(index) << 16U;
        if (left > 1) {
            group |= pairByte(index + 1) << 8U;
        }
        if (left > 2) {
            group |= pairByte(index + 2);
        }
        value[out] = BASE64_DIGITS[(group >> 18U) & 63U];
        value[out + 1] = BASE64_DIGITS[(group >> 12U) & 63U];
        if (left > 1) {
            value[out + 2] = BASE64_DIGITS[(group >> 6U) & 63U];
        }
        if (left > 2) {
            value[out + 3] = BASE64_DIGITS[group & 63U];
        }
        out += 4;
    }
}

void AuthorizedRequest::wipeAuthorization()
{
    if (!has(AUTHORIZATION)) {
        return;
    }
    StringUtils::wipe(storedAuthorization(*this));
    erase(AUTHORIZATION);
}
