#include "services/transport/AuthorizedRequest.h"

#include "utils/StringUtils.h"

#include <Poco/Net/HTTPBufferAllocator.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <streambuf>

namespace {

constexpr std::array<char, 64> BASE64_DIGITS = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
    'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f',
    'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v',
    'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};
constexpr char BASIC_PREFIX[] = "Basic ";

/// The whole buffer of a buffered stream: its put area spans the buffer from its start.
struct StreamBufferArea : std::streambuf {
    static char* begin(std::streambuf& buffer) { return (buffer.*&StreamBufferArea::pbase)(); }
    static char* end(std::streambuf& buffer) { return (buffer.*&StreamBufferArea::epptr)(); }
};

/// More than the pool keeps free in use: every free buffer is among those taken.
constexpr std::size_t WIPED_BUFFERS = 32;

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

void AuthorizedRequest::wipeStreamBuffer(std::ios& stream)
{
    std::streambuf* buffer = stream.rdbuf();
    if (buffer == nullptr) {
        return;
    }
    char* const begin = StreamBufferArea::begin(*buffer);
    char* const end = StreamBufferArea::end(*buffer);
    // Only a whole buffer of the pool: a stream of another kind is left alone.
    if (begin != nullptr && end - begin == Poco::Net::HTTPBufferAllocator::BUFFER_SIZE) {
        explicit_bzero(begin, static_cast<std::size_t>(end - begin));
    }
}

void AuthorizedRequest::wipeFreeStreamBuffers()
{
    using Pool = Poco::Net::HTTPBufferAllocator;
    std::array<char*, WIPED_BUFFERS> taken{};
    for (char*& buffer : taken) {
        buffer = Pool::allocate(Pool::BUFFER_SIZE);
        explicit_bzero(buffer, Pool::BUFFER_SIZE);
    }
    for (char* buffer : taken) {
        Pool::deallocate(buffer, Pool::BUFFER_SIZE);
    }
}
