// A running scene with one touch-enabled layer, over fixture assets made for
// these tests: plain pictures of known sizes, the monster and hero sheets and
// a "LevelUp.fnt" whose every printable ASCII glyph is 10 points wide, so a
// text of n characters lays out n x 10 points wide. A recording host and a
// value key let master rows and the player state work as in the game.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CountingLayer.h"
#include "TestDriver.h"
#include "engine/scene/Scene.h"
#include "host/recording/RecordingHost.h"

namespace widgets_test {

inline constexpr float kGlyphWidth = 10.f;

using CountingLayer = test::CountingLayer;

class WidgetTest : public ::testing::Test {
  protected:
    WidgetTest();
    ~WidgetTest() override;
    static test::Driver::Options options();

    test::Driver driver{options()};
    host::RecordingHost host;
    CountingLayer* layer = nullptr;
};

// Where the fixture assets live; made on first use, once per process.
const std::string& assetDir();

}  // namespace widgets_test
