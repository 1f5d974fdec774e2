/*
 * Sets up a running scene with one empty layer, on which tests play sprite effects and then ask
 * what appeared and what was heard. The pictures come from sheets drawn here after the catalogue,
 * from the generated resources, or from a folder left empty. Each step runs one frame, then picks
 * up newly logged sounds and searches the layer's tree for effect nodes not met before. The render
 * caches outlive a stage, so they are cleared at both its start and its end.
 */
#include "EffectFixture.h"

#include <fstream>

#include "HxEffect/BaseEffectManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"

namespace effects_test {

using engine::BlendMode;

// The table is built on the first call and lives until the program ends, so references to its rows
// stay valid. The numbered rows run from 0 to 38 in order; the last four carry -1 instead. Names
// must be unique, because each one becomes a file name in the same folder.
const std::vector<CatalogueRow>& catalogue() {
    static const std::vector<CatalogueRow> rows = {
        {0, "magicCircle", 11, 0.05f, BlendMode::Additive},
        {1, "DarkChara", 4, 0.1f, BlendMode::Normal},
        {2, "darkMagicCircle", 11, 0.05f, BlendMode::Normal},
        {3, "darkmokusei", 7, 0.05f, BlendMode::Normal},
        {4, "darkthunder", 8, 0.07f, BlendMode::Normal},
        {5, "PurpleLight", 7, 0.08f, BlendMode::Additive},
        {6, "SlashFire", 27, 0.05f, BlendMode::Additive},
        {7, "fenix", 17, 0.05f, BlendMode::Additive},
        {8, "sword", 9, 0.05f, BlendMode::Additive},
        {9, "ice", 30, 0.05f, BlendMode::Additive},
        {10, "Fire_0", 10, 0.05f, BlendMode::Additive},
        {11, "Fire_1", 10, 0.05f, BlendMode::Additive},
        {12, "Fire_2", 8, 0.05f, BlendMode::Additive},
        {13, "Blast_0", 8, 0.05f, BlendMode::Additive},
        {14, "Blast_1", 7, 0.05f, BlendMode::Additive},
        {15, "Blast_2", 10, 0.05f, BlendMode::Additive},
        {16, "Ice_0", 8, 0.05f, BlendMode::Additive},
        {17, "Ice_1", 8, 0.05f, BlendMode::Additive},
        {18, "Ice_2", 8, 0.075f, BlendMode::Additive},
        {19, "Water_0", 8, 0.05f, BlendMode::Additive},
        {20, "Water_1", 15, 0.05f, BlendMode::Additive},
        {21, "Water_2", 7, 0.05f, BlendMode::Additive},
        {22, "Wind_0", 8, 0.05f, BlendMode::Additive},
        {23, "Wind_1", 8, 0.05f, BlendMode::Additive},
        {24, "Wind_2", 15, 0.05f, BlendMode::Additive},
        {25, "Dark_0", 10, 0.05f, BlendMode::Additive},
        {26, "Dark_1", 8, 0.05f, BlendMode::Additive},
        {27, "Dark_2", 10, 0.05f, BlendMode::Additive},
        {28, "Lightning_0", 8, 0.05f, BlendMode::Additive},
        {29, "Lightning_1", 7, 0.05f, BlendMode::Additive},
        {30, "Lightning_2", 15, 0.05f, BlendMode::Additive},
        {31, "Effect_Arm_1", 9, 0.05f, BlendMode::Additive},
        {32, "Effect_Arm_2", 5, 0.08f, BlendMode::Additive},
        {33, "Effect_Arm_3", 7, 0.06f, BlendMode::Additive},
        {34, "Effect_Arm_4", 8, 0.05f, BlendMode::Additive},
        {35, "Effect_Arm_5", 9, 0.05f, BlendMode::Additive},
        {36, "Effect_Arm_6", 9, 0.05f, BlendMode::Additive},
        {37, "Effect_Arm_7", 5, 0.08f, BlendMode::Additive},
        {38, "Effect_Arm_8", 5, 0.08f, BlendMode::Additive},
        {-1, "thunder", 8, 0.07f, BlendMode::Additive},
        {-1, "light", 10, 0.12f, BlendMode::Additive},
        {-1, "mokusei", 7, 0.07f, BlendMode::Additive},
        {-1, "lightSmall", 10, 0.085f, BlendMode::Additive},
    };
    return rows;
}

// frames sets the width of the picture, present how many of those frames the plist lists. With
// frames 4 and present 2 the picture is 64 x 24, but only _0 at x = 0 and _1 at x = 16 can be
// found by name.
void writeSheet(const std::filesystem::path& dir, const std::string& name, int frames,
                int present) {
    constexpr int kWidth = 16, kHeight = 24;
    // The stream is flushed when it closes at the end of the function, so the sheet can be loaded
    // only after writeSheet returns.
    std::ofstream plist(dir / (name + ".plist"));
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
          << "<key>frames</key><dict>\n";
    for (int i = 0; i < present; ++i) {
        plist << "<key>" << name << "_" << i << ".png</key><dict>"
              << "<key>frame</key><string>{{" << i * kWidth << ",0},{" << kWidth << "," << kHeight
              << "}}</string><key>offset</key><string>{0,0}</string>"
              << "<key>rotated</key><false/><key>sourceSize</key><string>{" << kWidth << ","
              << kHeight << "}</string></dict>\n";
    }
    plist << "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
          << "<key>textureFileName</key><string>" << name << ".png</string>"
          << "<key>size</key><string>{" << frames * kWidth << "," << kHeight
          << "}</string></dict>\n</dict></plist>\n";
    // One flat colour fills the sheet, so frames differ by their rectangle and not by their
    // pixels.
    engine::Image::filled(frames * kWidth, kHeight, {200, 120, 40, 255})
        .save((dir / (name + ".png")).string());
}

const char* artName(Art art) {
    switch (art) {
        case Art::Fixture:
            return "Fixture";
        case Art::Generated:
            return "Generated";
        case Art::None:
            return "None";
    }
    // Reached only by a value outside the enum, since each named case returns.
    return "?";
}

// artDir_ is computed from driver_, so driver_ has to be constructed first, which means declared
// earlier in the class.
EffectStage::EffectStage(Art art) : artDir_(driver_.writableDir() / "art") {
    // Fixture and generated sheets can share names; a picture cached by an earlier stage would
    // otherwise be served in place of this one's.
    engine::clearRenderCaches();
    std::filesystem::create_directories(artDir_);
    auto& files = engine::FileUtils::getInstance();
    if (art == Art::Generated) {
        files.setResourceRoot(GRAZ_RESOURCE_DIR);
        files.setSearchPaths({"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
    } else {
        // Fixture and None both look in artDir_. For None nothing is written there, so picture
        // lookups find no file.
        files.setResourceRoot(artDir_.string());
        files.setSearchPaths({""});
    }
    if (art == Art::Fixture) {
        for (const CatalogueRow& row : catalogue())
            writeSheet(artDir_, row.name, row.frames, row.frames);
    }

    auto* scene = engine::Scene::create();
    layer_ = engine::Layer::create();
    scene->addChild(layer_);
    driver_.runScene(scene);
}

EffectStage::~EffectStage() {
    // The sightings hold on to nodes, so they are let go before the director is reset and the
    // caches are emptied.
    sightings_.clear();
    engine::Director::getInstance().reset();
    engine::clearRenderCaches();
}

void EffectStage::stepFrame() {
    driver_.stepFrames(1);
    // Counted before the sounds are read, so a sound carries the number of the step that played
    // it.
    ++frame_;
    const std::string prefix = "playEffect ";
    const auto& events = driver_.audio().events();
    // eventsSeen_ keeps its place between steps: each log entry is looked at once, and entries
    // other than playEffect are passed over.
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
        const std::string& event = events[eventsSeen_];
        if (event.rfind(prefix, 0) == 0) sounds_.push_back({event.substr(prefix.size()), frame_});
    }
    // The tree is searched after the step, so an effect both added and removed within one frame
    // leaves no sighting.
    note(layer_);
}

void EffectStage::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) stepFrame();
}

// Walks the tree depth first, going into effects as well, so an effect nested in another is found
// too.
void EffectStage::note(engine::Node* node) {
    for (engine::Node* child : node->getChildren()) {
        bool isEffect = dynamic_cast<BaseEffect*>(child) || dynamic_cast<BaseEffectManager*>(child);
        // insert reports true only for a node not yet in the set, so an effect is recorded once
        // however many frames it stays.
        if (isEffect && seen_.insert(child).second) {
            bool inBatch = dynamic_cast<engine::SpriteBatchNode*>(node) != nullptr;
            // The position is the one at first sight, relative to the parent; later movement does
            // not change the record.
            sightings_.push_back({child, frame(), inBatch, child->getPosition()});
        }
        note(child);
    }
}

// Files come in the order they were played, with repeats kept.
std::vector<std::string> EffectStage::soundFiles() const {
    std::vector<std::string> files;
    for (const PlayedSound& s : sounds_) files.push_back(s.file);
    return files;
}

// The cast leaves out effect managers, which are sighted too but are not a BaseEffect. The
// pointers lead into sightings_, so use them before the next step, which may add entries and move
// the old ones.
std::vector<const Sighting*> EffectStage::simpleEffects(const std::string& name) const {
    std::vector<const Sighting*> found;
    for (const Sighting& s : sightings_) {
        auto* effect = dynamic_cast<BaseEffect*>(s.node.get());
        if (effect && name == effect->getResourceName()) found.push_back(&s);
    }
    return found;
}

}  // namespace effects_test
