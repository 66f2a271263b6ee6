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
#include <crypto++/secblock.h>
#include <crypto++/sha.h>

#include <stdexcept>

namespace {

using Ecies =
    CryptoPP::ECIES<CryptoPP::ECP, CryptoPP::SHA1, CryptoPP::NoCofactorMultiplication, true, false>;

/// Salt of the symmetric key derivation. Blobs written under one salt can only be read under the
/// same one, so this value never changes.
constexpr char SYMMETRIC_KEY_SALT[] = "q7-job-blob/1";
static_assert(sizeof(SYMMETRIC_KEY_SALT) - 1 == 13);

/// HKDF "info" of the key that authenticates a blob; the AES key uses no info.
constexpr char SYMMETRIC_TAG_INFO[] = "q7 blob tag";

constexpr size_t BLOCK_SIZE = CryptoPP::AES::BLOCKSIZE;  // 16
constexpr size_t HEADER_SIZE = 2 * BLOCK_SIZE;           // initialisation vector + tag
constexpr size_t AES_KEY_SIZE = 32;
constexpr size_t TAG_KEY_SIZE = 32;
constexpr size_t PUBLIC_KEY_LINE_LENGTH = 72;

std::runtime_error failure(const char* prefix, const std::exception& e)
{
    return std::runtime_error(std::string(prefix) + e.what());
}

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
    mac.Update(iv, BLOCK_SIZE);
    mac.Update(cipher, cipherLength);
    CryptoPP::SecByteBlock digest(mac.DigestSize());
    mac.Final(digest.data());
    digest.resize(BLOCK_SIZE);
    return digest;
}

CryptoPP::SecByteBlock secretBytes(const std::string& secret)
{
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(secret.data()),
                                  secret.size());
}

}  // namespace

std::pair<std::string, std::string> CryptUtils::createQ7XKeyPair()
{
    CryptoPP::AutoSeededRandomPool rng;
    Ecies::Decryptor decryptor(rng, CryptoPP::ASN1::secp256k1());
    Ecies::Encryptor encryptor(decryptor);

    std::string publicKey;
    CryptoPP::Base64Encoder encoder(new CryptoPP::StringSink(publicKey), true,
                                    PUBLIC_KEY_LINE_LENGTH);
    encryptor.GetPublicKey().Save(encoder);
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
            throw CryptoPP::InvalidCiphertext("the ciphertext is shorter than its overhead");
        }
        CryptoPP::SecByteBlock plain(decryptor.MaxPlaintextLength(cipherText.size()));
        const CryptoPP::DecodingResult result =
            decryptor.Decrypt(rng, reinterpret_cast<const CryptoPP::byte*>(cipherText.data()),
                              cipherText.size(), plain.data());
        if (!result.isValidCoding) {
            throw CryptoPP::InvalidCiphertext("the authentication tag does not match");
        }
        return std::string(reinterpret_cast<const char*>(plain.data()), result.messageLength);
    } catch (const CryptoPP::BERDecodeErr& e) {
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
    CryptoPP::SecByteBlock header(HEADER_SIZE);
    rng.GenerateBlock(header.data(), BLOCK_SIZE);

    const CryptoPP::SecByteBlock secretCopy = secretBytes(secret);
    const CryptoPP::SecByteBlock key = deriveKey(secretCopy, "", AES_KEY_SIZE);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption aes(key.data(), key.size(), header.data());

    std::string cipherText;
    CryptoPP::StringSource(plainText, true,
                           new CryptoPP::StreamTransformationFilter(
                               aes, new CryptoPP::StringSink(cipherText),
                               CryptoPP::StreamTransformationFilter::PKCS_PADDING));

    const CryptoPP::SecByteBlock tag =
        blobTag(secretCopy, header.data(),
                reinterpret_cast<const CryptoPP::byte*>(cipherText.data()), cipherText.size());
    std::copy(tag.begin(), tag.end(), header.begin() + BLOCK_SIZE);

    std::string blob;
    CryptoPP::HexEncoder hex(new CryptoPP::StringSink(blob), true);
    hex.Put(header.data(), header.size());
    hex.Put(reinterpret_cast<const CryptoPP::byte*>(cipherText.data()), cipherText.size());
    hex.MessageEnd();
    return blob;
}

std::string CryptUtils::decryptSymmetric(const std::string& blob, const std::string& secret)
{
    CryptoPP::SecByteBlock bytes;
    {
        CryptoPP::HexDecoder hex;
        hex.Put(reinterpret_cast<const CryptoPP::byte*>(blob.data()), blob.size());
        hex.MessageEnd();
        bytes.resize(static_cast<size_t>(hex.MaxRetrievable()));
        hex.Get(bytes.data(), bytes.size());
    }
    if (bytes.size() < HEADER_SIZE + BLOCK_SIZE || (bytes.size() - HEADER_SIZE) % BLOCK_SIZE != 0) {
        throw std::runtime_error(
            "Encrypted data is truncated or damaged: " + std::to_string(bytes.size()) + " bytes");
    }
    const CryptoPP::byte* iv = bytes.data();
    const CryptoPP::byte* storedTag = bytes.data() + BLOCK_SIZE;
    const CryptoPP::byte* cipher = bytes.data() + HEADER_SIZE;
    const size_t cipherLength = bytes.size() - HEADER_SIZE;

    const CryptoPP::SecByteBlock secretCopy = secretBytes(secret);
    const CryptoPP::SecByteBlock tag = blobTag(secretCopy, iv, cipher, cipherLength);
    if (!CryptoPP::VerifyBufsEqual(tag.data(), storedTag, BLOCK_SIZE)) {
        throw std::runtime_error("Encrypted data cannot be read: wrong secret or damaged data");
    }

    const CryptoPP::SecByteBlock key = deriveKey(secretCopy, "", AES_KEY_SIZE);
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption aes(key.data(), key.size(), iv);
    CryptoPP::SecByteBlock plain(cipherLength);
    try {
        CryptoPP::StreamTransformationFilter filter(
            aes, new CryptoPP::ArraySink(plain.data(), plain.size()),
            CryptoPP::StreamTransformationFilter::PKCS_PADDING);
        filter.Put(cipher, cipherLength);
        filter.MessageEnd();
        auto* sink = dynamic_cast<CryptoPP::ArraySink*>(filter.AttachedTransformation());
        return std::string(reinterpret_cast<const char*>(plain.data()),
                           static_cast<size_t>(sink->TotalPutLength()));
    } catch (const CryptoPP::Exception& e) {
        throw failure("Encrypted data cannot be read: ", e);
    }
}

std::string CryptUtils::encodeBase64(const std::string& bytes)
{
    std::string text;
    CryptoPP::StringSource(bytes, true,
                           new CryptoPP::Base64Encoder(new CryptoPP::StringSink(text), false));
    return text;
}

std::string CryptUtils::decodeBase64(const std::string& text)
{
    std::string bytes;
    CryptoPP::StringSource(text, true,
                           new CryptoPP::Base64Decoder(new CryptoPP::StringSink(bytes)));
    return bytes;
}
