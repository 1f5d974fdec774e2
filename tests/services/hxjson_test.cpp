#include <gtest/gtest.h>

#include "HxJSON.h"
#include "TestDriver.h"

namespace {

class HxJSONTest : public ::testing::Test {
  protected:
    test::Driver driver;  // captures the log
};

TEST_F(HxJSONTest, NumbersReadByKind) {
    HxJSON* doc = HxJSON::createWithChar(R"({"a":3.9,"b":-3.9,"c":5,"big":9007199254740993})");
    EXPECT_EQ(doc->getInt("a"), 3);
    EXPECT_EQ(doc->getInt("b"), -3);
    EXPECT_DOUBLE_EQ(doc->getDouble("a"), 3.9);
    EXPECT_EQ(doc->getLongLong("a"), 0);
    EXPECT_TRUE(driver.logged("type mismatch a"));

    EXPECT_EQ(doc->getInt("c"), 5);
    EXPECT_EQ(doc->getLongLong("c"), 5);  // still an integer after being read as a number
    EXPECT_DOUBLE_EQ(doc->getDouble("c"), 5.0);
    EXPECT_EQ(doc->getLongLong("big"), 9007199254740993LL);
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

    HxJSON* absent = doc->getJSON("missing");
    ASSERT_NE(absent, nullptr);
    EXPECT_EQ(absent->getSize(), 0u);
    EXPECT_EQ(absent->getInt("anything"), 0);
}

TEST_F(HxJSONTest, ArraysAndObjectsAreNotInterchangeable) {
    HxJSON* array = HxJSON::createWithChar("[1,2,3]");
    EXPECT_EQ(array->getSize(), 3u);
    EXPECT_EQ(array->getJSON("x"), nullptr);
    EXPECT_TRUE(driver.logged("type mismatch x"));
    EXPECT_EQ(array->getJSONAtIndex(3), nullptr);

    HxJSON* object = HxJSON::createWithChar(R"({"a":1,"b":2})");
    EXPECT_EQ(object->getSize(), 2u);
    driver.clearLog();
    EXPECT_EQ(object->getJSONAtIndex(0), nullptr);
    EXPECT_TRUE(driver.logged("type mismatch 0"));
}

TEST_F(HxJSONTest, BrokenTextStillGivesADocument) {
    EXPECT_TRUE(HxJSON::createWithChar("{")->getValue().is<picojson::object>());
    EXPECT_EQ(HxJSON::createWithChar("")->getSize(), 0u);
    EXPECT_EQ(HxJSON::createWithChar("<html>")->getInt("a"), 0);
    EXPECT_EQ(HxJSON::createWithChar(R"({"a":1} trailing)")->getInt("a"), 1);
    EXPECT_EQ(HxJSON::createWithResponse(nullptr)->getSize(), 0u);
    EXPECT_EQ(HxJSON::createWithChar(R"({"a":1e999})")->getInt("a"), 0);  // out of double range
}

}  // namespace
