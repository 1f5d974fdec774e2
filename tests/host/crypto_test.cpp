// The value cipher: AES-SIV with base64 text, as the record store relies on it.
#include <gtest/gtest.h>

#include <random>

#include "host/crypto/Base64.h"
#include "host/crypto/ValueCipher.h"

namespace {

const std::string kKey = "0123456789abcdefghijklmnopqrstuv";
// Differs from the first key in its last character only, so a cipher that ignored the end of the
// key would be noticed.
const std::string kOtherKey = "0123456789abcdefghijklmnopqrstuw";

TEST(ValueCipher, RoundTripsEveryKindOfText) {
    // The text with a zero byte is built with an explicit length, because the literal would
    // otherwise end at that byte.
    const std::string texts[] = {"",
                                 "0",
                                 "1234567890123456789012345678901",
                                 "it's",
                                 "モンスター",
                                 std::string("\0x\n", 3),
                                 std::string(5000, 'z')};
    for (const auto& text : texts) {
        const auto cipher = host::sealText(text, kKey);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(host::openText(*cipher, kKey), text);
    }
}

TEST(ValueCipher, IsDeterministicPrintableAndKeyDependent) {
    const auto a = host::sealText("Jewel", kKey);
    ASSERT_TRUE(a);
    // Equal text must give equal cipher text under one key, because the record store finds rows by
    // comparing stored cipher text.
    EXPECT_EQ(a, host::sealText("Jewel", kKey));
    EXPECT_NE(a, host::sealText("Jewel", kOtherKey));
    EXPECT_NE(a, host::sealText("Jewe1", kKey));
    for (char c : *a) {
        // The range leaves out the space and all control characters, and the quote is excluded
        // separately.
        EXPECT_TRUE(c >= 0x21 && c <= 0x7E && c != '\'') << "byte " << int(c);
    }
    EXPECT_NE(*a, host::sealText("", kKey));
}

TEST(ValueCipher, RefusesWrongKeyAndTamperedText) {
    const std::string cipher = *host::sealText("100", kKey);
    EXPECT_FALSE(host::openText(cipher, kOtherKey));

    for (std::size_t i = 0; i < cipher.size(); ++i) {
        std::string changed = cipher;
        // Picks a letter that differs from the one already there, so every position is really
        // changed, the padding included.
        changed[i] = changed[i] == 'A' ? 'B' : 'A';
        EXPECT_FALSE(host::openText(changed, kKey)) << "changed at " << i;
    }

    // Empty text is refused here, although sealing an empty text works: its cipher text is not
    // empty.
    const std::string notCipher[] = {"", "100", "not base64!", cipher.substr(0, 8),
                                     cipher + "AAAA"};
    for (const auto& text : notCipher) EXPECT_FALSE(host::openText(text, kKey)) << text;

    // Refusals and key changes leave nothing behind for the next value.
    EXPECT_EQ(host::openText(cipher, kKey), "100");
    // Uses the other key and then returns to the first, which would show a key kept from an
    // earlier call.
    EXPECT_EQ(host::openText(*host::sealText("7", kOtherKey), kOtherKey), "7");
    EXPECT_EQ(host::sealText("100", kKey), cipher);
}

TEST(ValueCipher, RandomTextNeverOpens) {
    // The fixed seed gives the same 2000 texts in each run. They use only base64 characters, so a
    // text that happens to decode must still fail authentication.
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::string text(random() % 64, '\0');
        for (char& c : text) c = "AB+/=xyz019"[random() % 11];
        EXPECT_FALSE(host::openText(text, kKey)) << text;
    }
}

TEST(ValueCipher, RefusesKeysOfTheWrongLength) {
    // Keys of 31, 33 and 16 characters are refused, not padded or cut to 32.
    EXPECT_FALSE(host::sealText("x", kKey.substr(0, 31)));
    EXPECT_FALSE(host::sealText("x", kKey + "w"));
    EXPECT_FALSE(host::openText(*host::sealText("x", kKey), kKey.substr(0, 16)));
}

TEST(Base64, MatchesKnownVectorsAndRejectsNonCanonicalText) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(host::base64Encode(plain), text);
        EXPECT_EQ(host::base64Decode(text), plain);
    }
    // Zh== differs from Zg== only in bits that the decoder does not need for the letter f.
    // Accepting it would give one value two spellings, and a changed cipher text could still open.
    const std::string bad[] = {"Zg=", "Zh==", "Z===", "Zg=a", "=Zg=", "Zm 9", "Zm9v\n"};
    for (const auto& text : bad) EXPECT_FALSE(host::base64Decode(text)) << text;
}

}  // namespace
