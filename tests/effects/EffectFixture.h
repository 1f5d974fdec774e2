// A running scene for effect tests: sheets to play from, recorded sounds with
// the frame they played in, and a log of every effect that appeared.
#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "HxEffect/BaseEffect.h"
#include "TestDriver.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace effects_test {

// One row of the simple-effect catalogue, written out independently of the
// code under test; id -1 for the effects built only inside composites.
struct CatalogueRow {
    int id;
    const char* name;
    int frames;
    float secondsPerFrame;
    engine::BlendMode blend;
};
const std::vector<CatalogueRow>& catalogue();

// Writes "<name>.plist" and "<name>.png": `frames` frames of 16 x 24 pixels,
// of which only the first `present` are listed in the descriptor.
void writeSheet(const std::filesystem::path& dir, const std::string& name, int frames, int present);

// Where the sheets come from: written for the test, the generated art of the
// build (if any), or nowhere.
enum class Art { Fixture, Generated, None };
const char* artName(Art art);

// Frames of 1/60 s until `seconds` have passed.
inline int framesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds * 60.0 - 1e-3));
}

struct PlayedSound {
    std::string file;
    unsigned long long frame;  // the stage's frame it played in
};

// An effect seen in the tree, in order of first appearance.
struct Sighting {
    engine::RefPtr<engine::Node> node;  // kept alive so addresses stay unique
    unsigned long long frame;
    bool inBatch;
    engine::Vec2 position;  // when first seen
};

class EffectStage {
  public:
    explicit EffectStage(Art art = Art::Fixture);
    ~EffectStage();
    EffectStage(const EffectStage&) = delete;
    EffectStage& operator=(const EffectStage&) = delete;

    // A full-screen layer of the running scene.
    engine::Layer* layer() const { return layer_; }
    test::Driver& driver() { return driver_; }
    // Sound effects played, in order, with their frames.
    const std::vector<PlayedSound>& sounds() const { return sounds_; }
    const std::filesystem::path& artDir() const { return artDir_; }
    // Frames stepped so far.
    unsigned long long frame() const { return frame_; }

    // One 1/60 s frame, then notes every new effect below the layer.
    void stepFrame();
    void stepFrames(int frames);
    // Sound files in the order played.
    std::vector<std::string> soundFiles() const;

    const std::vector<Sighting>& sightings() const { return sightings_; }
    // Simple effects seen with this resource base name.
    std::vector<const Sighting*> simpleEffects(const std::string& name) const;
    template <class T>
    std::vector<const Sighting*> sightingsOf() const {
        std::vector<const Sighting*> found;
        for (const Sighting& s : sightings_)
            if (dynamic_cast<T*>(s.node.get())) found.push_back(&s);
        return found;
    }

  private:
    void note(engine::Node* node);

    test::Driver driver_;
    unsigned long long frame_ = 0;
    std::size_t eventsSeen_ = 0;
    std::vector<PlayedSound> sounds_;
    std::filesystem::path artDir_;
    engine::Layer* layer_ = nullptr;
    std::vector<Sighting> sightings_;
    std::unordered_set<engine::Node*> seen_;
};

}  // namespace effects_test
