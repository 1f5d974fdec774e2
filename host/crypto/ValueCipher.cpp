#include "host/crypto/ValueCipher.h"

#include <openssl/evp.h>

#include <memory>

#include "host/crypto/Base64.h"

namespace host {
namespace {

constexpr int kTagLength = 16;
// Leads every plain text. OpenSSL's SIV cannot finish an empty message, and the
// byte doubles as a format version.
constexpr char kFormatByte = '\x01';

struct CipherDeleter {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Fetched once; OpenSSL's fetched ciphers are safe to share.
const EVP_CIPHER* sivCipher() {
    static const std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(
        EVP_CIPHER_fetch(nullptr, "AES-128-SIV", nullptr));
    return cipher.get();
}

unsigned char* bytes(std::string& s) {
    return reinterpret_cast<unsigned char*>(s.data());
}
const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// A key schedule costs more than a short message: keep one keyed context per
// direction and thread, and copy it into that direction's working context for
// each message (copying over a context resets it first).
const EVP_CIPHER_CTX* keyedTemplate(bool encrypt, const std::string& key) {
    struct Keyed {
        std::string key;
        std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx;
    };
    thread_local Keyed cache[2];
    Keyed& keyed = cache[encrypt ? 1 : 0];
    if (keyed.ctx && keyed.key == key) return keyed.ctx.get();
    keyed.key.clear();
    keyed.ctx.reset(EVP_CIPHER_CTX_new());
    if (!keyed.ctx || EVP_CipherInit_ex2(keyed.ctx.get(), sivCipher(), bytes(key), nullptr,
                                         encrypt ? 1 : 0, nullptr) != 1) {
        keyed.ctx.reset();
        return nullptr;
    }
    keyed.key = key;
    return keyed.ctx.get();
}

// Runs the one-shot SIV pass in either direction. `tag` is read when
// decrypting and written when encrypting.
std::optional<std::string> runSiv(bool encrypt, const std::string& key, const std::string& in,
                                  std::string& tag) {
    if (key.size() != kValueKeyLength || sivCipher() == nullptr) return std::nullopt;
    const EVP_CIPHER_CTX* keyed = keyedTemplate(encrypt, key);
    thread_local std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> working[2];
    auto& ctx = working[encrypt ? 1 : 0];
    if (!ctx) ctx.reset(EVP_CIPHER_CTX_new());
    if (!keyed || !ctx || EVP_CIPHER_CTX_copy(ctx.get(), keyed) != 1) return std::nullopt;
    if (!encrypt &&
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, kTagLength, tag.data()) != 1) {
        return std::nullopt;
    }
    // SIV takes the whole message in one update.
    std::string out(in.size() + 1, '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), bytes(out), &written, bytes(in), static_cast<int>(in.size())) !=
        1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(ctx.get(), bytes(out) + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(finalWritten));
    if (encrypt) {
        tag.assign(kTagLength, '\0');
        if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, kTagLength, tag.data()) != 1) {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> sealText(const std::string& text, const std::string& key) {
    std::string tag;
    const auto cipher = runSiv(true, key, kFormatByte + text, tag);
    if (!cipher) return std::nullopt;
    return base64Encode(tag + *cipher);
}

std::optional<std::string> openText(const std::string& cipherText, const std::string& key) {
    const auto raw = base64Decode(cipherText);
    if (!raw || raw->size() <= kTagLength) return std::nullopt;
    std::string tag = raw->substr(0, kTagLength);
    auto plain = runSiv(false, key, raw->substr(kTagLength), tag);
    if (!plain || plain->empty() || (*plain)[0] != kFormatByte) return std::nullopt;
    return plain->substr(1);
}

}  // namespace host
