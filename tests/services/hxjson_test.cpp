/*
 * Checks how a JSON document answers typed reads: a getter that meets a member of another kind
 * gives a default value and logs a "type mismatch" line. Documents come from text through
 * createWithChar, and child documents are reached from them with getJSON and getJSONAtIndex. The
 * tests hold them all as raw pointers whose lifetime the pool looks after, so a test that steps a
 * frame has to retain what it still needs. The driver in the fixture captures the log, which is
 * cleared between checks where an earlier line could satisfy a later one.
 */
#include <gtest/gtest.h>

#include "TestDriver.h"
#include "framework/HxJSON.h"

namespace {

class HxJSONTest : public ::testing::Test {
  protected:
    test::Driver driver;  // captures the log
};

TEST_F(HxJSONTest, NumbersReadByKind) {
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so an integer
    // read by way of a double would show.
    HxJSON* doc = HxJSON::createWithChar(R"({"a":3.9,"b":-3.9,"c":5,"big":9007199254740993})");
    EXPECT_EQ(doc->getInt("a"), 3);
    EXPECT_EQ(doc->getInt("b"), -3);
    EXPECT_DOUBLE_EQ(doc->getDouble("a"), 3.9);
    // getInt cuts the same member toward zero, but getLongLong takes no double and falls back to
    // 0.
    EXPECT_EQ(doc->getLongLong("a"), 0);
    EXPECT_TRUE(driver.logged("type mismatch a"));

    EXPECT_EQ(doc->getInt("c"), 5);
    EXPECT_EQ(doc->getLongLong("c"), 5);  // still an integer after being read as a number
    EXPECT_DOUBLE_EQ(doc->getDouble("c"), 5.0);
    EXPECT_EQ(doc->getLongLong("big"), 9007199254740993LL);
    // Cleared so that the mismatch on "c" below can only come from getString, not from the number
    // reads above.
    driver.clearLog();
    EXPECT_EQ(doc->getString("c"), "");
    EXPECT_TRUE(driver.logged("type mismatch c"));
}

TEST_F(HxJSONTest, MismatchesAndAbsentKeysGiveDefaults) {
    HxJSON* doc = HxJSON::createWithChar(R"({"s":"text","t":true,"o":{"k":1}})");
    EXPECT_EQ(doc->getInt("s"), 0);
    EXPECT_TRUE(driver.logged("type mismatch s"));
    EXPECT_FALSE(doc->getBool("missing"));
    EXPECT_TRUE(doc->getBool("t"));
    EXPECT_EQ(doc->getString("s"), "text");
    EXPECT_EQ(doc->getJSON("o")->getInt("k"), 1);

    // On an object an absent key gives a document holding null, not a null pointer, so chained
    // reads end in defaults.
    HxJSON* absent = doc->getJSON("missing");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->getSize(), 0u);
    EXPECT_EQ(absent->getInt("anything"), 0);
}

TEST_F(HxJSONTest, EveryGetterGivesItsDefaultOnAnyOtherShape) {
    // An absent member (a null document) and documents that are not objects.
    HxJSON* absent = HxJSON::createWithChar(R"({"a":1})")->getJSON("missing");
    ASSERT_NE(absent, nullptr);
    for (HxJSON* doc : {absent, HxJSON::createWithChar("[1]"), HxJSON::createWithChar("\"k\""),
                        HxJSON::createWithChar("7"), HxJSON::createWithChar("true")}) {
        SCOPED_TRACE(doc->getValue().serialize());
        driver.clearLog();
        EXPECT_FALSE(doc->getBool("k"));
        EXPECT_EQ(doc->getInt("k"), 0);
        EXPECT_EQ(doc->getLongLong("k"), 0);
        EXPECT_EQ(doc->getDouble("k"), 0.0);
        EXPECT_EQ(doc->getString("k"), "");
        EXPECT_EQ(doc->getJSON("k"), nullptr);
        // Six reads, six lines: getJSON logs its mismatch as well, although it reports it by a
        // null pointer too.
        EXPECT_EQ(driver.logLines().size(), 6u);
        EXPECT_TRUE(driver.logged("type mismatch k"));
    }
    EXPECT_EQ(absent->getSize(), 0u);
    EXPECT_EQ(absent->getJSONAtIndex(0), nullptr);
}

TEST_F(HxJSONTest, KindsDoNotConvert) {
    HxJSON* doc = HxJSON::createWithChar(R"({"d":12.0,"one":1,"t":true,"s":"5","o":{},"a":[]})");
    const char* notABool[] = {"one", "s", "o"};
    for (const char* key : notABool) EXPECT_FALSE(doc->getBool(key)) << key;
    EXPECT_EQ(doc->getLongLong("d"), 0);  // 12.0 is a double
    EXPECT_EQ(doc->getInt("d"), 12);
    EXPECT_EQ(doc->getDouble("t"), 0.0);
    EXPECT_EQ(doc->getInt("s"), 0);
    EXPECT_EQ(doc->getString("one"), "");
    EXPECT_EQ(doc->getString("o"), "");
    EXPECT_EQ(doc->getJSON("a")->getSize(), 0u);  // any kind of member is a child document
    // A repeated key fills one slot, so the size is 1, not 2.
    EXPECT_EQ(HxJSON::createWithChar(R"({"a":1,"a":2})")->getSize(), 1u);
}

TEST_F(HxJSONTest, IntOutsideThe32BitRangeIsClamped) {
    HxJSON* doc =
        HxJSON::createWithChar(R"({"big":5000000000,"low":-5000000000,"huge":1e300,"neg":-1e300})");
    // Clamped, not cut: the low 32 bits of 5000000000 would give 705032704.
    EXPECT_EQ(doc->getInt("big"), 2147483647);
    EXPECT_EQ(doc->getInt("low"), -2147483648);
    EXPECT_EQ(doc->getInt("huge"), 2147483647);
    EXPECT_EQ(doc->getInt("neg"), -2147483648);
    EXPECT_EQ(doc->getLongLong("big"), 5000000000LL);
    // Beyond 64 bits the number is a double: no integer.
    EXPECT_EQ(HxJSON::createWithChar(R"({"n":9223372036854775808})")->getLongLong("n"), 0);
}

TEST_F(HxJSONTest, ChildDocumentsOutliveTheirParent) {
    HxJSON* child = HxJSON::createWithChar(R"({"o":{"k":[1,2]}})")->getJSON("o");
    HxJSON* element = child->getJSON("k")->getJSONAtIndex(1);
    // Until now only the pool holds these two documents. The retains must come before the frame
    // step and are paired with the releases at the end.
    child->retain();
    element->retain();
    driver.stepFrames(1);  // the pool releases the parent and the array document
    EXPECT_EQ(child->getJSON("k")->getSize(), 2u);
    EXPECT_EQ(element->getValue().get<std::int64_t>(), 2);
    child->release();
    element->release();
}

TEST_F(HxJSONTest, ArraysAndObjectsAreNotInterchangeable) {
    HxJSON* array = HxJSON::createWithChar("[1,2,3]");
    EXPECT_EQ(array->getSize(), 3u);
    // Unlike an absent key on an object, a key asked of an array gives a null pointer, so it
    // cannot be chained.
    EXPECT_EQ(array->getJSON("x"), nullptr);
    EXPECT_TRUE(driver.logged("type mismatch x"));
    EXPECT_EQ(array->getJSONAtIndex(3), nullptr);

    HxJSON* object = HxJSON::createWithChar(R"({"a":1,"b":2})");
    EXPECT_EQ(object->getSize(), 2u);
    driver.clearLog();
    EXPECT_EQ(object->getJSONAtIndex(0), nullptr);
    // For an access by index, the index stands in the log line where the key would be.
    EXPECT_TRUE(driver.logged("type mismatch 0"));
}

TEST_F(HxJSONTest, BrokenTextStillGivesADocument) {
    EXPECT_TRUE(HxJSON::createWithChar("{")->getValue().is<picojson::object>());
    EXPECT_EQ(HxJSON::createWithChar("")->getSize(), 0u);
    EXPECT_EQ(HxJSON::createWithChar("<html>")->getInt("a"), 0);
    // Parsing ends after the first complete value, so the text behind it does no harm.
    EXPECT_EQ(HxJSON::createWithChar(R"({"a":1} trailing)")->getInt("a"), 1);
    EXPECT_EQ(HxJSON::createWithResponse(nullptr)->getSize(), 0u);
    EXPECT_EQ(HxJSON::createWithChar(R"({"a":1e999})")->getInt("a"), 0);  // out of double range
}

}  // namespace
