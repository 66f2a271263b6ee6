#pragma once

#include <string>
#include <utility>

/// Encryption wrappers of the online transcription service and its locally stored job records.
/// Every text and result is a byte string held in a narrow `std::string` (binary values may hold
/// any byte, 0 included). Nothing here touches files or the network.
///
/// Every call builds its own random pool, ciphers and filters: the operations hold no shared
/// state and may run on any thread at the same time. Copies of secrets and derived keys made
/// inside a call are wiped before they are freed; the caller's own strings are left alone.
///
/// Failures are thrown as `std::runtime_error` with an English message; no operation returns
/// partial or unchecked output.
class CryptUtils {
public:
    /// A new key pair on secp256k1 for the service's ECIES scheme (SHA-1, no cofactor
    /// multiplication, DHAES mode, label size in bits).
    /// first: the public key, its DER encoding (X.509 SubjectPublicKeyInfo, named curve,
    ///        uncompressed point) as Base64 in lines of at most 72 characters, each ending "\n";
    /// second: the private key, its DER encoding (PKCS #8 PrivateKeyInfo) as raw bytes.
    static std::pair<std::string, std::string> createQ7XKeyPair();

    /// ECIES encryption of `plainText` for `publicKey` (the Base64 form of `createQ7XKeyPair`).
    /// Returns the raw ciphertext: ephemeral public point, encrypted bytes and HMAC-SHA1 tag.
    /// Throws when the key is not a valid public key.
    static std::string encryptWithPubKey(const std::string& plainText,
                                         const std::string& publicKey);

    /// Decrypts a raw ECIES ciphertext with `privateKey` (the DER form of `createQ7XKeyPair`).
    /// The key is fully validated first. Throws a `std::runtime_error` whose message starts
    /// "Crypto++: Invalid key format: " (not a DER private key), "Crypto++: Invalid argument
    /// (likely invalid key): " (a key that fails validation), "Crypto++: Invalid encrypted text: "
    /// (a short, damaged or foreign ciphertext), "Crypto++: Invalid data format: ",
    /// "Crypto++: Error during decryption: " or "Unexpected error during decryption: ".
    static std::string decryptWithPrivKey(const std::string& cipherText,
                                          const std::string& privateKey);

    /// Encrypts `plainText` under `secret` (any length, used as keying material) into the stored
    /// blob form: upper-case hex of a 72-byte header followed by the AES-256-CBC ciphertext
    /// with PKCS #7 padding, so 2 * (72 + padded length) characters. The header holds "Q7S1",
    /// the scrypt parameters (log2 N = 14, r = 8, p = 1, a zero byte), a random 16-byte salt, a
    /// random 16-byte initialisation vector and a 32-byte HMAC-SHA256 tag over the header before
    /// it and the ciphertext. scrypt(secret, salt) gives 64 bytes: the AES key, then the tag's
    /// key, so every guess of the secret costs a memory-hard derivation. Two calls with the same
    /// arguments give different blobs.
    static std::string encryptSymmetric(const std::string& plainText, const std::string& secret);

    /// The plain text of a blob made by `encryptSymmetric` under the same `secret`, or of one of
    /// the earlier form (a 32-byte header of initialisation vector and HMAC-SHA1 tag, both keys
    /// by HKDF-SHA1 with a built-in salt). Characters that are not hex digits are skipped.
    /// Throws a `std::runtime_error` when the blob is too short or misaligned, asks for scrypt
    /// parameters beyond log2 N 20, r 16 or p 4, or when its tag does not match (wrong secret
    /// or damaged data); it never returns an empty or garbled text for a blob it cannot read.
    static std::string decryptSymmetric(const std::string& blob, const std::string& secret);
    /// Whether a blob is of the form and with the parameters `encryptSymmetric` writes now (a
    /// blob of the earlier form is worth writing anew); nothing is decrypted.
    static bool isOfCurrentForm(const std::string& blob);

    /// Standard Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding) on one line, no line breaks.
    static std::string encodeBase64(const std::string& bytes);

    /// The bytes of a Base64 text; characters outside the alphabet (line breaks, spaces) are
    /// skipped.
    static std::string decodeBase64(const std::string& text);
};
