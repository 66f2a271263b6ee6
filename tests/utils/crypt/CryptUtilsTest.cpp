/*
 * Tests key pairs, ECIES encryption, password-based encryption and Base64 in CryptUtils. Round
 * trips show that the two directions fit each other, and fixed answers from other tools show that
 * the formats themselves are kept, which a round trip alone cannot. The remaining tests damage one
 * input at a time and expect a std::runtime_error instead of wrong data. Keys, texts and blobs are
 * byte strings that may hold NUL, so their length counts and not a terminator.
 */
#include "utils/crypt/CryptUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// A byte string from a literal that may hold NUL bytes.
#define BYTES(literal) std::string(literal, sizeof(literal) - 1)

// Known answers computed outside this program: a secp256k1 key made by the openssl command line,
// an ECIES ciphertext computed by an independent implementation of the scheme (ECDH checked
// against openssl, KDF2-SHA1, XOR, HMAC-SHA1 over the ciphertext and an 8-byte zero label
// length), symmetric blobs from openssl's HKDF, AES-256-CBC and HMAC-SHA1, and openssl's Base64.
const std::string PRIVATE_KEY_DER =
    BYTES("\x30\x81\x84\x02\x01\x00\x30\x10\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x05\x2b\x81\x04"
          "\x00\x0a\x04\x6d\x30\x6b\x02\x01\x01\x04"
          "\x20\xc6\xcc\xfa\xee\x4d\x45\xda\xbf\x88\x54\x1c\x68\x43\xb5\x52\x48\xfa\x32\x98\x2d\x8e"
          "\xeb\x3f\xc0\xce\xe2\xb7\xd7\x2e\xee\x17"
          "\xe4\xa1\x44\x03\x42\x00\x04\x1c\xca\x29\x74\xa4\xfc\xc2\x0d\x8b\xf2\xd2\xfc\xb4\xc3\xbe"
          "\x6c\x4c\x22\x9e\x85\x86\x17\x7e\x5c\xe0"
          "\xa2\x42\x27\xec\xfe\x43\xb6\xb8\x9b\x68\xa8\x06\xd0\x80\xd1\xb4\x1c\xf2\x64\x05\xe3\xd4"
          "\xe0\x1d\x2e\xd5\xf8\x22\xcf\x97\x3f\x45"
          "\x7b\x68\x22\xa1\xad\xa7\x3b");
// Has to stay above SPKI_HEADER, which is cut from it: constants at namespace scope in one source
// file are initialised in the order of their definitions. It belongs to the same key pair as
// PRIVATE_KEY_DER.
const std::string PUBLIC_KEY_DER =
    BYTES("\x30\x56\x30\x10\x06\x07\x2a\x86\x48\xce\x3d\x02\x01\x06\x05\x2b\x81\x04\x00\x0a\x03\x42"
          "\x00\x04\x1c\xca\x29\x74\xa4\xfc\xc2\x0d"
          "\x8b\xf2\xd2\xfc\xb4\xc3\xbe\x6c\x4c\x22\x9e\x85\x86\x17\x7e\x5c\xe0\xa2\x42\x27\xec\xfe"
          "\x43\xb6\xb8\x9b\x68\xa8\x06\xd0\x80\xd1"
          "\xb4\x1c\xf2\x64\x05\xe3\xd4\xe0\x1d\x2e\xd5\xf8\x22\xcf\x97\x3f\x45\x7b\x68\x22\xa1\xad"
          "\xa7\x3b");
// A NUL and a 255 byte sit in the middle, so code that treats the text as a C string would cut it
// short and fail the comparison.
const std::string ECIES_PLAIN =
    BYTES("\x54\x72\x61\x6e\x73\x63\x72\x69\x70\x74\x20\x72\x65\x73\x75\x6c\x74\x20\x00\xff\x20\x6f"
          "\x66\x20\x6a\x6f\x62\x20\x34\x32");
// 115 bytes: 65 for the ephemeral point, 30 for the encrypted text and 20 for the tag. The damage
// cases below choose their positions by this layout.
const std::string ECIES_CIPHER =
    BYTES("\x04\x08\x5f\xe2\xca\x7a\x57\x58\x95\x7e\xa8\x11\xbd\x8e\x74\x3d\x9c\xee\x6b\xc2\x00\x72"
          "\xf1\x47\x0a\x88\x8c\x43\xa1\x09\x1a\x8e"
          "\x8b\x6c\x24\xb9\x46\x41\xfa\x44\xc3\x71\xb7\x57\x12\x7a\xfc\xba\x36\x52\xe8\x84\x41\x3a"
          "\xda\x78\x0b\xe2\x1d\x05\x85\x19\x0d\xee"
          "\xac\x11\x1b\xb5\x1d\xd4\xf4\x58\x87\xda\xc4\xfe\xbd\xbc\xd6\x32\xd4\xfe\x74\xee\xc3\xc1"
          "\x6f\x3a\x17\x6b\x10\xa2\x4d\xff\x89\xa8"
          "\x0c\x9a\x84\x88\x08\x74\xfd\x25\xae\x36\x7f\xf5\x57\x61\xb2\xa7\x94\xf1\x69");
// Holds a NUL before its last byte, so a secret cut at the NUL would derive another key and fail
// the known answers.
const std::string SYMMETRIC_SECRET =
    BYTES("\x6a\x6f\x62\x20\x73\x65\x63\x72\x65\x74\x20\xc3\xa4\x00\x21");

// X.509 SubjectPublicKeyInfo up to the point: id-ecPublicKey, secp256k1, uncompressed point.
const std::string SPKI_HEADER = PUBLIC_KEY_DER.substr(0, 24);
// The algorithm identifier of a PKCS #8 key on secp256k1.
const std::string PKCS8_ALGORITHM = PRIVATE_KEY_DER.substr(6, 18);

// The counter is an int because a char could not reach the end value 256.
std::string allBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<char>(i));
    }
    return bytes;
}

// Each piece gets a line feed, the last one too, and empty text stays empty. With width 72, 120
// characters become lines of 72 and 48. The width must be above 0, or the loop would not advance.
std::string withLineBreaks(const std::string& text, size_t width)
{
    std::string result;
    for (size_t i = 0; i < text.size(); i += width) {
        result += text.substr(i, width) + "\n";
    }
    return result;
}

// Runs `f` and returns the message of the std::runtime_error it throws ("" when none).
template <typename F> std::string runtimeErrorOf(F f)
{
    // Only std::runtime_error is caught. An exception of another type leaves the helper and fails
    // the test, so library exceptions have to arrive translated.
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    // compare shortens the range to the text that is there, so a text shorter than the prefix
    // gives false and does not throw.
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// The two halves have different forms: the public key is Base64 text in lines, the private key is
// raw DER bytes.
TEST(CryptUtilsTest, NewKeyPairHasStandardEncodings)
{
    const auto [publicKey, privateKey] = CryptUtils::createQ7XKeyPair();

    ASSERT_FALSE(publicKey.empty());
    EXPECT_EQ(publicKey.back(), '\n');
    // Together with the check above: exactly one line feed at the end, with no empty line after
    // the last text.
    EXPECT_NE(publicKey[publicKey.size() - 2], '\n');
    size_t lineStart = 0;
    // Each line is measured from the end of the one before, so lineStart must move on before the
    // next search.
    for (size_t pos = publicKey.find('\n'); pos != std::string::npos;
         pos = publicKey.find('\n', lineStart)) {
        EXPECT_LE(pos - lineStart, 72u);
        lineStart = pos + 1;
    }
    const std::string der = CryptUtils::decodeBase64(publicKey);
    // The size is fixed because the point is stored uncompressed, whatever the key. Only the bytes
    // after the header differ from pair to pair.
    EXPECT_EQ(der.size(), PUBLIC_KEY_DER.size());
    EXPECT_TRUE(startsWith(der, SPKI_HEADER));

    // 0x30 is the DER tag of a sequence, with which a PKCS #8 key begins.
    EXPECT_EQ(privateKey[0], '\x30');
    // Searched for and not expected at a fixed offset, since DER length fields in front of it can
    // take a different number of bytes.
    EXPECT_NE(privateKey.find(PKCS8_ALGORITHM), std::string::npos);
    EXPECT_NE(CryptUtils::createQ7XKeyPair().second, privateKey);
}

TEST(CryptUtilsTest, EciesRoundTripsWithNewPair)
{
    const auto [publicKey, privateKey] = CryptUtils::createQ7XKeyPair();
    // The empty text must also work: its ciphertext is just the point and the tag, 85 bytes.
    const std::string texts[] = {"", "x", allBytes(), std::string(100000, 'q')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        const std::string cipher = CryptUtils::encryptWithPubKey(text, publicKey);
        // Ephemeral point (65 bytes), the encrypted bytes, the HMAC-SHA1 tag (20 bytes).
        EXPECT_EQ(cipher.size(), 65 + text.size() + 20);
        EXPECT_EQ(CryptUtils::decryptWithPrivKey(cipher, privateKey), text);
    }
}

TEST(CryptUtilsTest, EciesMatchesIndependentImplementation)
{
    // This direction can be compared with a stored answer because decryption has no random part.
    EXPECT_EQ(CryptUtils::decryptWithPrivKey(ECIES_CIPHER, PRIVATE_KEY_DER), ECIES_PLAIN);

    // A public key written by another tool, with the line breaks of the key-pair form.
    const std::string publicKey = withLineBreaks(CryptUtils::encodeBase64(PUBLIC_KEY_DER), 72);
    // Encryption picks a new ephemeral key on each call, so its output cannot be compared with a
    // stored one. Decrypting it with the matching private key is the proof instead.
    const std::string cipher = CryptUtils::encryptWithPubKey(ECIES_PLAIN, publicKey);
    EXPECT_NE(cipher, ECIES_CIPHER);  // fresh ephemeral key
    EXPECT_EQ(CryptUtils::decryptWithPrivKey(cipher, PRIVATE_KEY_DER), ECIES_PLAIN);
}

// The message prefix tells three failures apart: a key that cannot be read, a key that can be read
// but not used, and a ciphertext that does not fit the key.
TEST(CryptUtilsTest, EciesDecryptionFailuresAreReported)
{
    struct Case {
        const char* name;
        std::string cipher;
        std::string key;
        const char* prefix;
    };
    // Works on a copy, so the shared constant stays intact, and flipping one bit is certain to
    // change the byte.
    auto flipped = [](std::string bytes, size_t pos) {
        bytes[pos] = static_cast<char>(bytes[pos] ^ 0x01);
        return bytes;
    };
    // Overwrites the 32 bytes of the private number, positions 33 to 64. The structure around it
    // stays readable, so the error moves from the key format to the key's value.
    std::string zeroScalar = PRIVATE_KEY_DER;
    std::fill(zeroScalar.begin() + 33, zeroScalar.begin() + 65, '\0');
    // Each damage hits another part of the 115 bytes: 40 lies in the point, 70 in the encrypted
    // text, the last byte in the tag, and 60 bytes are fewer than the point needs. A wrong but
    // valid key gives the same message as damaged text.
    const Case cases[] = {
        {"truncated key", ECIES_CIPHER, PRIVATE_KEY_DER.substr(0, 40),
         "Crypto++: Invalid key format: "},
        {"no key", ECIES_CIPHER, "", "Crypto++: Invalid key format: "},
        {"zero scalar", ECIES_CIPHER, zeroScalar,
         "Crypto++: Invalid argument (likely invalid key): "},
        {"other key", ECIES_CIPHER, CryptUtils::createQ7XKeyPair().second,
         "Crypto++: Invalid encrypted text: "},
        {"damaged body", flipped(ECIES_CIPHER, 70), PRIVATE_KEY_DER,
         "Crypto++: Invalid encrypted text: "},
        {"damaged tag", flipped(ECIES_CIPHER, ECIES_CIPHER.size() - 1), PRIVATE_KEY_DER,
         "Crypto++: Invalid encrypted text: "},
        {"point off the curve", flipped(ECIES_CIPHER, 40), PRIVATE_KEY_DER,
         "Crypto++: Invalid encrypted text: "},
        {"truncated", ECIES_CIPHER.substr(0, 60), PRIVATE_KEY_DER,
         "Crypto++: Invalid encrypted text: "},
        {"empty", "", PRIVATE_KEY_DER, "Crypto++: Invalid encrypted text: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message =
            runtimeErrorOf([&] { CryptUtils::decryptWithPrivKey(c.cipher, c.key); });
        EXPECT_TRUE(startsWith(message, c.prefix)) << message;
    }
}

TEST(CryptUtilsTest, EncryptionRejectsInvalidPublicKey)
{
    // The last two are proper Base64 and fail only in what they contain: a private key in place of
    // a public one, and a public key cut off inside its point.
    const std::string bad[] = {"", "not a key", CryptUtils::encodeBase64(PRIVATE_KEY_DER),
                               CryptUtils::encodeBase64(PUBLIC_KEY_DER.substr(0, 50))};
    for (const std::string& key : bad) {
        SCOPED_TRACE(key);
        EXPECT_THROW(CryptUtils::encryptWithPubKey("text", key), std::runtime_error);
    }
}

TEST(CryptUtilsTest, SymmetricRoundTrips)
{
    struct Case {
        const char* name;
        std::string text;
        std::string secret;
    };
    // An empty secret is accepted. The literal for the secret with NUL is split in two because in
    // one piece the escape would take the b as a further hex digit.
    const Case cases[] = {
        {"empty", "", "secret"},
        {"one block", "0123456789abcdef", "secret"},
        {"bytes 0 and 255", BYTES("\x00\xff\x00\xff"), "secret"},
        {"all bytes, long secret", allBytes(), std::string(1000, 's')},
        {"empty secret", "text", ""},
        {"secret with NUL", "text",
         BYTES("a\x00"
               "b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string blob = CryptUtils::encryptSymmetric(c.text, c.secret);
        // The padding adds 1 to 16 bytes, so a text of full blocks grows by a whole block: 0 bytes
        // become 16, and 16 become 32.
        const size_t padded = (c.text.size() / 16 + 1) * 16;
        // Two hex digits per byte. The 72 bytes are the header of 8, the salt of 16, the vector of
        // 16 and the tag of 32, so an empty text gives 176 digits.
        EXPECT_EQ(blob.size(), 2 * (72 + padded));
        // The memory-hard form, with its parameters: log2 N 14, r 8, p 1.
        EXPECT_EQ(blob.substr(0, 16), "513753310E080100");
        EXPECT_EQ(blob.find_first_not_of("0123456789ABCDEF"), std::string::npos);
        EXPECT_EQ(CryptUtils::decryptSymmetric(blob, c.secret), c.text);
    }
    // Equal input must not give equal blobs, or a reader could see that two texts are the same.
    EXPECT_NE(CryptUtils::encryptSymmetric("same", "secret"),
              CryptUtils::encryptSymmetric("same", "secret"));
}

TEST(CryptUtilsTest, SymmetricMatchesIndependentImplementation)
{
    // The memory-hard form, computed with openssl's scrypt (N 16384, r 8, p 1, salt 00..0F),
    // AES-256-CBC (vector 10..1F) and HMAC-SHA256 over the header and the ciphertext.
    const std::string header =
        "513753310E080100000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F";
    // The empty text still has one block of padding, so 96 digits follow the header: 64 of tag and
    // 32 of ciphertext.
    EXPECT_EQ(CryptUtils::decryptSymmetric(
                  header + "B9FE5C3F910759A6299206E7906BBCB94CA29CAE69059C7ED12AA744FFF31F26"
                           "4FA4302F51F88F08C8045C6589D9DE13",
                  SYMMETRIC_SECRET),
              "");
    EXPECT_EQ(CryptUtils::decryptSymmetric(
                  header + "455D0606BCE914B28D51FFB39D052FA5926D9F453EF7E72D1BC180C4C6FCE626"
                           "210E137D6C0505943144C5C757C79441ECFE8D8318B219A5BF8C19A44EC83BAE",
                  SYMMETRIC_SECRET),
              BYTES("\x47\x72\xc3\xbc\xc3\x9f\x65\x20\x61\x75\x73\x20\x64\x65\x6d\x20\x49\x6e"
                    "\x74\x65\x72\x76\x69\x65\x77"));

    // The earlier form (HKDF-SHA1 with the built-in salt) is still read.
    struct Case {
        std::string text;
        std::string blob;
    };
    const Case cases[] = {
        {BYTES(""), "101112131415161718191A1B1C1D1E1FF084E3C5D9FEE78A3FDB7E895042DF261161B238192537"
                    "E8467A660EAA4BF4C0"},
        {BYTES("\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x61\x62\x63\x64\x65\x66"),
         "101112131415161718191A1B1C1D1E1FEDE6957AA3F35D1B8FF0F67513DBCDC456D5824479A336645CB3699A4"
         "A58334FAB01B3861ACFF17E8C13B118964A9E73"},
        {BYTES("\x47\x72\xc3\xbc\xc3\x9f\x65\x20\x61\x75\x73\x20\x64\x65\x6d\x20\x49\x6e\x74\x65"
               "\x72\x76\x69\x65\x77"),
         "101112131415161718191A1B1C1D1E1F1591D1943D71F5DBA79F6629A03AC97F34CF086A3A0D953402C67618D"
         "232E91F87E609C7412D77DFF1C491BF15507C1C"},
    };
    // These blobs exist only as stored answers, as encryptSymmetric writes the memory-hard form.
    // This loop is what guards the reading of older data.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blob);
        EXPECT_EQ(CryptUtils::decryptSymmetric(c.blob, SYMMETRIC_SECRET), c.text);
    }
    // Readers skip what is not a hex digit and accept lower case.
    std::string lower = withLineBreaks(cases[1].blob, 64);
    // tolower leaves digits and line feeds as they are, so both tolerances are tried in one blob.
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(CryptUtils::decryptSymmetric(lower, SYMMETRIC_SECRET), cases[1].text);
}

TEST(CryptUtilsTest, SymmetricFailuresAreReportedNotReturned)
{
    // The text has 23 bytes and is padded to 32, so the blob has 208 digits: header 0 to 15, salt
    // 16 to 47, vector 48 to 79, tag 80 to 143, ciphertext 144 to 207. The positions in the cases
    // follow from this.
    const std::string blob = CryptUtils::encryptSymmetric("job data of some length", "secret");
    // Changes the digit whatever it was and keeps it a hex digit. Any other character would be
    // skipped by the reader and test the length instead.
    auto damaged = [&](size_t hexPos) {
        std::string copy = blob;
        copy[hexPos] = copy[hexPos] == '0' ? '1' : '0';
        return copy;
    };
    struct Case {
        const char* name;
        std::string blob;
        std::string secret;
    };
    // Dropping the last block leaves a whole number of blocks, so the length alone does not give
    // it away. In the sentence that is not hex, the letters a to f still count as digits, but they
    // are far too few.
    const Case cases[] = {
        {"wrong secret", blob, "secreT"},
        {"empty secret", blob, ""},
        {"63 hex digits", blob.substr(0, 63), "secret"},
        {"header only", blob.substr(0, 144), "secret"},
        {"partial block", blob.substr(0, blob.size() - 2), "secret"},
        {"last block dropped", blob.substr(0, blob.size() - 32), "secret"},
        {"damaged magic", damaged(3), "secret"},
        {"damaged parameters", damaged(9), "secret"},
        {"damaged salt", damaged(20), "secret"},
        {"damaged vector", damaged(52), "secret"},
        {"damaged tag", damaged(90), "secret"},
        {"damaged cipher", damaged(150), "secret"},
        {"damaged padding", damaged(blob.size() - 1), "secret"},
        {"empty", "", "secret"},
        {"not hex", "the quick brown fox jumps over the lazy dog", "secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(CryptUtils::decryptSymmetric(c.blob, c.secret), std::runtime_error);
    }
    // A blob that asks for other key parameters than q7 writes is refused before any
    // derivation: no file can make the reader spend gigabytes on its key.
    struct Greedy {
        const char* name;
        size_t hexPos;
        const char* parameter;
    };
    // Digits 8 and 9 hold log2 N, 10 and 11 r, 12 and 13 p, and 14 and 15 the reserved byte.
    // "1410" at 8 sets two of them, log2 N 20 and r 16. As scrypt needs 128 * N * r bytes, that is
    // 2 GiB, against 16 MiB for the parameters in use.
    const Greedy greedy[] = {
        {"log2 N 31: 256 GiB", 8, "1F"},
        {"log2 N 20, r 16: 2 GiB", 8, "1410"},
        {"r 255", 10, "FF"},
        {"p 4", 12, "04"},
        {"p 0", 12, "00"},
        {"reserved byte", 14, "01"},
    };
    for (const Greedy& g : greedy) {
        SCOPED_TRACE(g.name);
        std::string asking = blob;
        // Replaces as many digits as it inserts, so the length stays right and the parameters are
        // the only difference.
        asking.replace(g.hexPos, std::strlen(g.parameter), g.parameter);
        try {
            CryptUtils::decryptSymmetric(asking, "secret");
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& error) {
            // A blob with changed parameters would fail at the tag as well, but only after the
            // costly derivation. The message shows that it was refused for its parameters.
            EXPECT_NE(std::string(error.what()).find("out of range"), std::string::npos);
        }
    }
}

TEST(CryptUtilsTest, Base64)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // One, two and three bytes cover both lengths of padding and none. The long row also contains
    // the characters + and /.
    const Case cases[] = {
        {BYTES(""), ""},
        {BYTES("\x66"), "Zg=="},
        {BYTES("\x66\x6f"), "Zm8="},
        {BYTES("\x66\x6f\x6f"), "Zm9v"},
        {BYTES("\x00\x07\x0e\x15\x1c\x23\x2a\x31\x38\x3f\x46\x4d\x54\x5b\x62\x69\x70\x77\x7e\x85"
               "\x8c\x93\x9a\xa1\xa8\xaf\xb6\xbd\xc4\xcb\xd2\xd9\xe0\xe7\xee\xf5\xfc\xff\xfe\x00"),
         "AAcOFRwjKjE4P0ZNVFtiaXB3foWMk5qhqK+2vcTL0tng5+71/P/+AA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CryptUtils::encodeBase64(c.bytes), c.text);
        EXPECT_EQ(CryptUtils::decodeBase64(c.text), c.bytes);
        // Lines of five characters cut through the groups of four, so the decoder has to skip
        // white space inside a group as well as at the end.
        EXPECT_EQ(CryptUtils::decodeBase64(withLineBreaks(c.text, 5) + " \t"), c.bytes);
    }
    // 512 bytes give 684 characters, far more than a line of the public key. encodeBase64 must
    // still return one line, as only key-pair creation breaks it.
    const std::string long_ = allBytes() + allBytes();
    const std::string text = CryptUtils::encodeBase64(long_);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(CryptUtils::decodeBase64(text), long_);
}
