/*
 * Wraps Crypto++ for elliptic-curve encryption with a key pair, encryption of stored blobs under a
 * secret, and Base64. encryptSymmetric writes one form only: it fills a header, derives an AES and
 * an HMAC key from the secret and that header, encrypts, puts a tag over header and ciphertext,
 * and hex-encodes the result. decryptSymmetric undoes the hex, lets isScryptBlob choose between
 * this form and the earlier one, and in both checks the tag before it decrypts. The header offsets
 * and the derivation inputs are shared by both directions, so a change to them makes stored blobs
 * unreadable.
 */
#include "CryptUtils.h"

#include <crypto++/aes.h>
#include <crypto++/asn.h>
#include <crypto++/base64.h>
#include <crypto++/eccrypto.h>
#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/hkdf.h>
#include <crypto++/hmac.h>
#include <crypto++/misc.h>
#include <crypto++/modes.h>
#include <crypto++/oids.h>
#include <crypto++/osrng.h>
#include <crypto++/scrypt.h>
#include <crypto++/secblock.h>
#include <crypto++/sha.h>

#include <stdexcept>

namespace {

using Ecies =
    CryptoPP::ECIES<CryptoPP::ECP, CryptoPP::SHA1, CryptoPP::NoCofactorMultiplication, true, false>;

/// Salt of the symmetric key derivation. Blobs written under one salt can only be read under the
/// same one, so this value never changes.
constexpr char SYMMETRIC_KEY_SALT[] = "q7-job-blob/1";
// sizeof counts the terminating NUL, which does not go into the derivation: 14 - 1 = 13 bytes. A
// change of the length stops the build.
static_assert(sizeof(SYMMETRIC_KEY_SALT) - 1 == 13);

/// HKDF "info" of the key that authenticates a blob; the AES key uses no info.
constexpr char SYMMETRIC_TAG_INFO[] = "q7 blob tag";

constexpr size_t BLOCK_SIZE = CryptoPP::AES::BLOCKSIZE;  // 16
constexpr size_t HEADER_SIZE = 2 * BLOCK_SIZE;           // initialisation vector + tag
constexpr size_t AES_KEY_SIZE = 32;
constexpr size_t TAG_KEY_SIZE = 32;
constexpr size_t PUBLIC_KEY_LINE_LENGTH = 72;

// The stored form with a memory-hard key: a magic, the scrypt parameters (log2 N, r, p, a zero
// byte), a random salt and initialisation vector, an HMAC-SHA256 tag over all of these and the
// ciphertext, then the AES-256-CBC ciphertext. Its length is 8 more than a multiple of 16, that
// of the earlier form (vector, tag, ciphertext) a multiple of 16: the two never mix up.
constexpr CryptoPP::byte SCRYPT_MAGIC[4] = {'Q', '7', 'S', '1'};
// Offsets into the decoded blob: magic 0 to 3, parameters 4 to 7, salt 8 to 23, vector 24 to 39,
// tag 40 to 71, ciphertext from 72.
constexpr size_t SCRYPT_PARAMETERS_AT = 4;
constexpr size_t SCRYPT_SALT_AT = 8;
constexpr size_t SCRYPT_SALT_SIZE = 16;
constexpr size_t SCRYPT_IV_AT = SCRYPT_SALT_AT + SCRYPT_SALT_SIZE;  // 24
constexpr size_t SCRYPT_TAG_AT = SCRYPT_IV_AT + BLOCK_SIZE;         // 40
constexpr size_t SCRYPT_TAG_SIZE = 32;
constexpr size_t SCRYPT_HEADER_SIZE = SCRYPT_TAG_AT + SCRYPT_TAG_SIZE;  // 72
// 16 MiB and some 50 ms per derivation: each guess of a copied file's password costs as much.
constexpr CryptoPP::byte SCRYPT_LOG2_COST = 14;
// Scrypt works on 128 * N * r bytes: 128 * 16384 * 8 = 16777216, the 16 MiB named above.
constexpr CryptoPP::byte SCRYPT_BLOCK_SIZE = 8;
constexpr CryptoPP::byte SCRYPT_PARALLELIZATION = 1;
// A stored blob is read only with the parameters q7 writes: a damaged or hostile file cannot make
// the reader spend gigabytes or minutes on its key.

std::runtime_error failure(const char* prefix, const std::exception& e)
{
    // The text of the cause survives but its type does not: callers can tell failures apart by the
    // message only.
    return std::runtime_error(std::string(prefix) + e.what());
}

// The result depends on nothing but the secret, the fixed salt, `info` and the length, so reader
// and writer arrive at the same key. `info` keeps the AES key and the tag key apart although both
// come from one secret; it must be NUL-terminated, since its length is measured here.
CryptoPP::SecByteBlock deriveKey(const CryptoPP::SecByteBlock& secret, const char* info,
                                 size_t length)
{
    CryptoPP::SecByteBlock key(length);
    CryptoPP::HKDF<CryptoPP::SHA1> hkdf;
    hkdf.DeriveKey(key.data(), key.size(), secret.data(), secret.size(),
                   reinterpret_cast<const CryptoPP::byte*>(SYMMETRIC_KEY_SALT),
                   sizeof(SYMMETRIC_KEY_SALT) - 1, reinterpret_cast<const CryptoPP::byte*>(info),
                   std::char_traits<char>::length(info));
    return key;
}

/// HMAC-SHA1 over initialisation vector and ciphertext, cut to one block.
CryptoPP::SecByteBlock blobTag(const CryptoPP::SecByteBlock& secret, const CryptoPP::byte* iv,
                               const CryptoPP::byte* cipher, size_t cipherLength)
{
    CryptoPP::SecByteBlock tagKey = deriveKey(secret, SYMMETRIC_TAG_INFO, TAG_KEY_SIZE);
    CryptoPP::HMAC<CryptoPP::SHA1> mac(tagKey.data(), tagKey.size());
    // The vector is covered too, because in CBC a changed vector changes the first block of the
    // plain text.
    mac.Update(iv, BLOCK_SIZE);
    mac.Update(cipher, cipherLength);
    // SHA-1 gives 20 bytes and Final writes them all, so the buffer starts at full size and is cut
    // afterwards; resize keeps the leading 16.
    CryptoPP::SecByteBlock digest(mac.DigestSize());
    mac.Final(digest.data());
    digest.resize(BLOCK_SIZE);
    return digest;
}

CryptoPP::SecByteBlock secretBytes(const std::string& secret)
{
    // A SecByteBlock wipes its memory when it is released, which a std::string does not do.
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(secret.data()),
                                  secret.size());
}

/// The AES key and the HMAC key of the memory-hard form, from the secret and the parameters.
CryptoPP::SecByteBlock scryptKeys(const CryptoPP::SecByteBlock& secret,
                                  const CryptoPP::byte* header)
{
    // One derivation yields 64 bytes, the first 32 for AES and the last 32 for the HMAC, so the
    // costly step runs once per blob.
    CryptoPP::SecByteBlock keys(AES_KEY_SIZE + TAG_KEY_SIZE);
    CryptoPP::Scrypt scrypt;
    // Cost and salt are read from the header: a first parameter of 14 gives N = 1 << 14 = 16384. A
    // header that comes from a file must have its parameters checked before this call, as
    // decryptScryptBlob does.
    scrypt.DeriveKey(keys.data(), keys.size(), secret.data(), secret.size(),
                     header + SCRYPT_SALT_AT, SCRYPT_SALT_SIZE,
                     CryptoPP::word64(1) << header[SCRYPT_PARAMETERS_AT],
                     header[SCRYPT_PARAMETERS_AT + 1], header[SCRYPT_PARAMETERS_AT + 2]);
    return keys;
}

/// HMAC-SHA256 over the header up to the tag and the ciphertext.
CryptoPP::SecByteBlock scryptTag(const CryptoPP::SecByteBlock& keys, const CryptoPP::byte* header,
                                 const CryptoPP::byte* cipher, size_t cipherLength)
{
    CryptoPP::HMAC<CryptoPP::SHA256> hmac(keys.data() + AES_KEY_SIZE, TAG_KEY_SIZE);
    // Covers bytes 0 to 39, so magic, parameters, salt and vector must be in place before the
    // call. The tag's own bytes begin at 40 and stay out.
    hmac.Update(header, SCRYPT_TAG_AT);
    hmac.Update(cipher, cipherLength);
    CryptoPP::SecByteBlock tag(SCRYPT_TAG_SIZE);
    hmac.Final(tag.data());
    return tag;
}

// Padding makes the ciphertext at least one block, hence the minimum of 72 + 16 = 88 bytes. A blob
// of 96 bytes, possible in the earlier form, leaves 24 % 16 = 8 and is refused. The size test
// comes first: it keeps the subtraction from wrapping and the magic from being read past the end.
bool isScryptBlob(const CryptoPP::SecByteBlock& bytes)
{
    return bytes.size() >= SCRYPT_HEADER_SIZE + BLOCK_SIZE &&
           (bytes.size() - SCRYPT_HEADER_SIZE) % BLOCK_SIZE == 0 &&
           std::equal(std::begin(SCRYPT_MAGIC), std::end(SCRYPT_MAGIC), bytes.begin());
}

}  // namespace

// The two halves come back in different shapes: the public key as Base64 text in lines, the
// private key as raw binary that may contain NUL bytes. encryptWithPubKey and decryptWithPrivKey
// expect exactly these shapes.
std::pair<std::string, std::string> CryptUtils::createQ7XKeyPair()
{
    CryptoPP::AutoSeededRandomPool rng;
    Ecies::Decryptor decryptor(rng, CryptoPP::ASN1::secp256k1());
    Ecies::Encryptor encryptor(decryptor);

    std::string publicKey;
    // The encoder owns the sink and deletes it; the sink only refers to publicKey, which must
    // therefore outlive the encoder.
    CryptoPP::Base64Encoder encoder(new CryptoPP::StringSink(publicKey), true,
                                    PUBLIC_KEY_LINE_LENGTH);
    encryptor.GetPublicKey().Save(encoder);
    // Writes out what the encoder still buffers; without it the end of the key would be missing.
    encoder.MessageEnd();

    std::string privateKey;
    CryptoPP::StringSink privateSink(privateKey);
    decryptor.GetPrivateKey().Save(privateSink);
    return {publicKey, privateKey};
}

std::string CryptUtils::encryptWithPubKey(const std::string& plainText,
                                          const std::string& publicKey)
{
    CryptoPP::AutoSeededRandomPool rng;
    Ecies::Encryptor encryptor;
    // Loading has a try block of its own so that the message tells a bad key from a failed
    // encryption. The validation error thrown inside it passes through the same handler and gets
    // the same prefix.
    try {
        CryptoPP::StringSource keySource(decodeBase64(publicKey), true);
        encryptor.AccessPublicKey().Load(keySource);
        if (!encryptor.GetPublicKey().Validate(rng, 3)) {
            throw std::runtime_error("the key failed validation");
        }
    } catch (const std::exception& e) {
        throw failure("Crypto++: Invalid public key: ", e);
    }
    try {
        std::string cipherText;
        // With `true` the source pumps the whole text through the filter in its constructor, so
        // cipherText is complete after this statement.
        CryptoPP::StringSource(
            plainText, true,
            new CryptoPP::PK_EncryptorFilter(rng, encryptor, new CryptoPP::StringSink(cipherText)));
        return cipherText;
    } catch (const std::exception& e) {
        throw failure("Crypto++: Error during encryption: ", e);
    }
}

std::string CryptUtils::decryptWithPrivKey(const std::string& cipherText,
                                           const std::string& privateKey)
{
    try {
        CryptoPP::AutoSeededRandomPool rng;
        Ecies::Decryptor decryptor;
        try {
            CryptoPP::StringSource keySource(privateKey, true);
            decryptor.AccessPrivateKey().Load(keySource);
        } catch (const CryptoPP::Exception& e) {
            // A truncated key can fail inside the number decoder instead of the BER reader.
            throw CryptoPP::BERDecodeErr(e.what());
        }
        if (!decryptor.GetPrivateKey().Validate(rng, 3)) {
            throw CryptoPP::InvalidArgument("the private key failed validation");
        }
        // The library reads the ephemeral point before it checks the length.
        if (cipherText.size() < decryptor.CiphertextLength(0)) {
            // Lands in the InvalidCiphertext handler below, like a tag that does not match.
            throw CryptoPP::InvalidCiphertext("the ciphertext is shorter than its overhead");
        }
        // This is an upper bound for the plain text; messageLength gives the part that Decrypt
        // filled.
        CryptoPP::SecByteBlock plain(decryptor.MaxPlaintextLength(cipherText.size()));
        const CryptoPP::DecodingResult result =
            decryptor.Decrypt(rng, reinterpret_cast<const CryptoPP::byte*>(cipherText.data()),
                              cipherText.size(), plain.data());
        // Decrypt reports a mismatch in its result, so it is turned into an exception here to
        // reach the handlers.
        if (!result.isValidCoding) {
            throw CryptoPP::InvalidCiphertext("the authentication tag does not match");
        }
        return std::string(reinterpret_cast<const char*>(plain.data()), result.messageLength);
    } catch (const CryptoPP::BERDecodeErr& e) {
        // The handlers must go from derived to base class: BERDecodeErr is an InvalidArgument,
        // InvalidCiphertext and InvalidMaterial are InvalidDataFormat, and all of them are
        // CryptoPP::Exception. A base class placed earlier would take over their messages.
        throw failure("Crypto++: Invalid key format: ", e);
    } catch (const CryptoPP::InvalidCiphertext& e) {
        throw failure("Crypto++: Invalid encrypted text: ", e);
    } catch (const CryptoPP::InvalidArgument& e) {
        throw failure("Crypto++: Invalid argument (likely invalid key): ", e);
    } catch (const CryptoPP::CryptoMaterial::InvalidMaterial& e) {
        throw failure("Crypto++: Invalid argument (likely invalid key): ", e);
    } catch (const CryptoPP::InvalidDataFormat& e) {
        throw failure("Crypto++: Invalid data format: ", e);
    } catch (const CryptoPP::Exception& e) {
        throw failure("Crypto++: Error during decryption: ", e);
    } catch (const std::exception& e) {
        throw failure("Unexpected error during decryption: ", e);
    }
}

std::string CryptUtils::encryptSymmetric(const std::string& plainText, const std::string& secret)
{
    CryptoPP::AutoSeededRandomPool rng;
    CryptoPP::SecByteBlock header(SCRYPT_HEADER_SIZE);
    std::copy(std::begin(SCRYPT_MAGIC), std::end(SCRYPT_MAGIC), header.begin());
    header[SCRYPT_PARAMETERS_AT] = SCRYPT_LOG2_COST;
    header[SCRYPT_PARAMETERS_AT + 1] = SCRYPT_BLOCK_SIZE;
    header[SCRYPT_PARAMETERS_AT + 2] = SCRYPT_PARALLELIZATION;
    header[SCRYPT_PARAMETERS_AT + 3] = 0;
    // Salt and vector adjoin, so one call fills both: 32 bytes from offset 8 to 39. Fresh values
    // make equal texts under equal secrets give different blobs.
    rng.GenerateBlock(header.data() + SCRYPT_SALT_AT, SCRYPT_SALT_SIZE + BLOCK_SIZE);

    // Needs the parameters and the salt in the header, so it cannot move above the lines that fill
    // them.
    const CryptoPP::SecByteBlock keys = scryptKeys(secretBytes(secret), header.data());
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption aes(keys.data(), AES_KEY_SIZE,
                                                      header.data() + SCRYPT_IV_AT);
    std::string cipherText;
    // Padding adds 1 to 16 bytes: an empty text becomes 16 bytes of ciphertext, a text of 16 bytes
    // becomes 32.
    CryptoPP::StringSource(plainText, true,
                           new CryptoPP::StreamTransformationFilter(
                               aes, new CryptoPP::StringSink(cipherText),
                               CryptoPP::StreamTransformationFilter::PKCS_PADDING));
    const CryptoPP::SecByteBlock tag =
        scryptTag(keys, header.data(), reinterpret_cast<const CryptoPP::byte*>(cipherText.data()),
                  cipherText.size());
    // The tag goes in last, into the part of the header that it does not cover.
    std::copy(tag.begin(), tag.end(), header.begin() + SCRYPT_TAG_AT);

    std::string blob;
    CryptoPP::HexEncoder hex(new CryptoPP::StringSink(blob), true);
    // Header and ciphertext form one hex string: an empty text gives 72 + 16 = 88 bytes, or 176
    // digits.
    hex.Put(header.data(), header.size());
    hex.Put(reinterpret_cast<const CryptoPP::byte*>(cipherText.data()), cipherText.size());
    hex.MessageEnd();
    return blob;
}

namespace {

/// AES-256-CBC with PKCS #7 padding, after the tag was checked.
std::string decryptCbc(const CryptoPP::byte* key, const CryptoPP::byte* iv,
                       const CryptoPP::byte* cipher, size_t cipherLength)
{
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption aes(key, AES_KEY_SIZE, iv);
    // Removing the padding only shortens the text, so the ciphertext's length is enough room.
    CryptoPP::SecByteBlock plain(cipherLength);
    try {
        CryptoPP::StreamTransformationFilter filter(
            aes, new CryptoPP::ArraySink(plain.data(), plain.size()),
            CryptoPP::StreamTransformationFilter::PKCS_PADDING);
        filter.Put(cipher, cipherLength);
        filter.MessageEnd();
        // The filter owns the sink, so it is fetched back to learn how many bytes remained once
        // the padding was gone.
        auto* sink = dynamic_cast<CryptoPP::ArraySink*>(filter.AttachedTransformation());
        return std::string(reinterpret_cast<const char*>(plain.data()),
                           static_cast<size_t>(sink->TotalPutLength()));
    } catch (const CryptoPP::Exception& e) {
        throw failure("Encrypted data cannot be read: ", e);
    }
}

/// The plain text of a blob of the memory-hard form.
std::string decryptScryptBlob(const CryptoPP::SecByteBlock& bytes, const std::string& secret)
{
    const CryptoPP::byte* header = bytes.data();
    const CryptoPP::byte logCost = header[SCRYPT_PARAMETERS_AT];
    const CryptoPP::byte blockSize = header[SCRYPT_PARAMETERS_AT + 1];
    const CryptoPP::byte parallelization = header[SCRYPT_PARAMETERS_AT + 2];
    // This has to come before the derivation, whose memory and time grow with these values. The
    // tag cannot vouch for them yet, as its key comes out of that same derivation.
    if (logCost != SCRYPT_LOG2_COST || blockSize != SCRYPT_BLOCK_SIZE ||
        parallelization != SCRYPT_PARALLELIZATION || header[SCRYPT_PARAMETERS_AT + 3] != 0) {
        throw std::runtime_error("Encrypted data asks for key parameters out of range");
    }
    const CryptoPP::byte* cipher = header + SCRYPT_HEADER_SIZE;
    // isScryptBlob has assured at least 88 bytes, so this is 16 or more.
    const size_t cipherLength = bytes.size() - SCRYPT_HEADER_SIZE;
    const CryptoPP::SecByteBlock keys = scryptKeys(secretBytes(secret), header);
    const CryptoPP::SecByteBlock tag = scryptTag(keys, header, cipher, cipherLength);
    // The comparison takes the same time wherever the bytes differ. A wrong secret and altered
    // data both show up as a different tag, so the message names both.
    if (!CryptoPP::VerifyBufsEqual(tag.data(), header + SCRYPT_TAG_AT, SCRYPT_TAG_SIZE)) {
        throw std::runtime_error("Encrypted data cannot be read: wrong secret or damaged data");
    }
    return decryptCbc(keys.data(), header + SCRYPT_IV_AT, cipher, cipherLength);
}

}  // namespace

namespace {

// HexDecoder skips characters that are not hex digits, such as line breaks. Text without digits
// gives an empty block, which the callers turn down by its length.
CryptoPP::SecByteBlock hexDecoded(const std::string& blob)
{
    CryptoPP::SecByteBlock bytes;
    CryptoPP::HexDecoder hex;
    hex.Put(reinterpret_cast<const CryptoPP::byte*>(blob.data()), blob.size());
    hex.MessageEnd();
    bytes.resize(static_cast<size_t>(hex.MaxRetrievable()));
    hex.Get(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

// Looks at length, magic and parameters only. It needs no secret and does not check the tag, so
// true does not promise that the blob can be decrypted.
bool CryptUtils::isOfCurrentForm(const std::string& blob)
{
    const CryptoPP::SecByteBlock bytes = hexDecoded(blob);
    return isScryptBlob(bytes) && bytes[SCRYPT_PARAMETERS_AT] == SCRYPT_LOG2_COST &&
           bytes[SCRYPT_PARAMETERS_AT + 1] == SCRYPT_BLOCK_SIZE &&
           bytes[SCRYPT_PARAMETERS_AT + 2] == SCRYPT_PARALLELIZATION;
}

std::string CryptUtils::decryptSymmetric(const std::string& blob, const std::string& secret)
{
    const CryptoPP::SecByteBlock bytes = hexDecoded(blob);
    if (isScryptBlob(bytes)) {
        return decryptScryptBlob(bytes, secret);
    }
    // The earlier form: the key by HKDF-SHA1 with the built-in salt.
    if (bytes.size() < HEADER_SIZE + BLOCK_SIZE || (bytes.size() - HEADER_SIZE) % BLOCK_SIZE != 0) {
        // Vector and tag take 32 bytes and the ciphertext at least 16, so 48 is the minimum; 50
        // bytes would leave 18 % 16 = 2 and end here.
        throw std::runtime_error(
            "Encrypted data is truncated or damaged: " + std::to_string(bytes.size()) + " bytes");
    }
    // The earlier layout: vector in bytes 0 to 15, tag in 16 to 31, ciphertext from 32.
    const CryptoPP::byte* iv = bytes.data();
    const CryptoPP::byte* storedTag = bytes.data() + BLOCK_SIZE;
    const CryptoPP::byte* cipher = bytes.data() + HEADER_SIZE;
    const size_t cipherLength = bytes.size() - HEADER_SIZE;

    const CryptoPP::SecByteBlock secretCopy = secretBytes(secret);
    const CryptoPP::SecByteBlock tag = blobTag(secretCopy, iv, cipher, cipherLength);
    if (!CryptoPP::VerifyBufsEqual(tag.data(), storedTag, BLOCK_SIZE)) {
        throw std::runtime_error("Encrypted data cannot be read: wrong secret or damaged data");
    }

    // The AES key is derived only once the tag has matched.
    const CryptoPP::SecByteBlock key = deriveKey(secretCopy, "", AES_KEY_SIZE);
    return decryptCbc(key.data(), iv, cipher, cipherLength);
}

// Gives a single line without breaks, unlike the public key text of createQ7XKeyPair.
std::string CryptUtils::encodeBase64(const std::string& bytes)
{
    std::string text;
    CryptoPP::StringSource(bytes, true,
                           new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), false));
    return text;
}

// Base64Decoder skips characters outside its alphabet, so a key wrapped into lines can be passed
// as it is. Malformed text raises no error here; for a public key it shows when encryptWithPubKey
// loads the bytes.
std::string CryptUtils::decodeBase64(const std::string& text)
{
    std::string bytes;
    CryptoPP::StringSource(text, true,
                           new CryptoPP::Base64Decoder(new CryptoPP::StringSink(bytes)));
    return bytes;
}
