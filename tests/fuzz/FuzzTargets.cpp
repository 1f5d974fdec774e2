#include "FuzzTargets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "DataKeeper.h"
#include "GameController.h"
#include "GameDataConverter.h"
#include "TestDriver.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "framework/GameSettings.h"
#include "framework/HxHostLauncher.h"
#include "framework/HxJSON.h"
#include "host/recording/RecordingHost.h"

namespace graz::fuzz {
namespace {

// Unlike assert, this check stays in force when NDEBUG is defined, so optimised builds test the
// same properties.
void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz property failed: %s\n", property);
    std::abort();
}

// Converting a double outside the range of int is undefined behaviour, so both ends are dealt with
// before the cast: 3e9 gives 2147483647 and -3e9 gives -2147483648.
int clampedInt(double d) {
    if (d >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (d <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

// Reads `doc` through every getter and checks each answer against the value.
void readAll(const HxJSON* doc, int depth) {
    const picojson::value& v = doc->getValue();
    unsigned int size = doc->getSize();
    if (v.is<picojson::array>()) {
        require(size == v.get<picojson::array>().size(), "array size");
        for (unsigned int i = 0; i < size; ++i) {
            HxJSON* element = doc->getJSONAtIndex(static_cast<int>(i));
            require(element && element->getValue() == v.get<picojson::array>()[i], "element copy");
            // The depth bounds the recursion on deeply nested input. Started at 4, the walk reads
            // the root and up to four levels below it.
            if (depth > 0) readAll(element, depth - 1);
        }
        // The first index past the end must give a null pointer, also for an empty array, where
        // that index is 0.
        require(!doc->getJSONAtIndex(static_cast<int>(size)), "index past the end");
        require(!doc->getJSONAtIndex(-1), "negative index");
    } else if (!v.is<picojson::object>()) {
        require(size == 0, "size of a scalar");
        require(!doc->getJSONAtIndex(0), "index into a scalar");
    }
    // On an array or a scalar no key can exist, so one arbitrary key is enough to show that each
    // getter falls back to its default, with a null pointer from getJSON.
    if (!v.is<picojson::object>()) {
        require(!doc->getJSON("k") && !doc->getBool("k") && doc->getInt("k") == 0 &&
                    doc->getLongLong("k") == 0 && doc->getDouble("k") == 0.0 &&
                    doc->getString("k").empty(),
                "defaults off an object");
        return;
    }
    const auto& members = v.get<picojson::object>();
    require(size == members.size(), "member count");
    const char* absent = "\x01 absent";
    // On an object, an absent key gives a document holding JSON null, not the null pointer seen
    // above. The input may happen to contain the chosen key, hence the test for it first.
    if (!members.count(absent))
        require(doc->getJSON(absent)->getValue().is<picojson::null>(), "absent key");
    for (const auto& [key, member] : members) {
        // Keys with a NUL cannot be asked for by a C string.
        if (key.find('\0') != std::string::npos) continue;
        const char* k = key.c_str();
        require(doc->getBool(k) == (member.is<bool>() && member.get<bool>()), "getBool");
        // In picojson, is<double>() is also true for a 64-bit integer, and get<double>() on one
        // turns the stored value into a double. So integers are recognised first and read through
        // get<int64_t>(); otherwise this check would itself alter the document and spoil the
        // getLongLong comparison.
        bool integer = member.is<std::int64_t>();
        double d = !member.is<double>() ? 0.0
                   : integer            ? static_cast<double>(member.get<std::int64_t>())
                                        : member.get<double>();
        // The double views first: they must not turn an integer into a double.
        require(doc->getDouble(k) == d, "getDouble");
        // Fractions are cut toward zero before clamping: 2.9 gives 2, -2.9 gives -2, and 1e12
        // gives 2147483647.
        require(doc->getInt(k) == clampedInt(std::trunc(d)), "getInt");
        // Only a number stored as an integer counts here: for 2.5 the answer is 0, although getInt
        // gives 2.
        require(doc->getLongLong(k) == (integer ? member.get<std::int64_t>() : 0), "getLongLong");
        require(doc->getString(k) == (member.is<std::string>() ? member.get<std::string>() : ""),
                "getString");
        HxJSON* child = doc->getJSON(k);
        require(child && child->getValue() == member, "child copy");
        if (depth > 0) readAll(child, depth - 1);
    }
}

// A fresh game in a temporary folder, made once; every input starts from a
// copy of its database.
class GameWorld {
  public:
    GameWorld()
        : driver_(std::make_unique<test::Driver>(
              test::Driver::Options::withResources(GRAZ_RESOURCE_DIR))) {
        engine::FileUtils::getInstance().setSearchPaths(
            {"HD", "HD/Data", "HD/Effect", "HD/Font", "HD/Image", "HD/Sound"});
        GameSettings settings;
        settings.valueKey = "0123456789abcdef0123456789ABCDEF";
        GameSettings::install(settings);
        host_.recordCrypto = false;
        HxHostLauncher::install(&host_);
        require(GameController::sharedInstance()->initData(), "a fresh game starts");
        database_ = driver_->writableDir() / "new.db";
        pristine_ = driver_->writableDir() / "pristine.db";
        std::filesystem::copy_file(database_, pristine_);
        DataKeeper::getInstance()->fetch();
        pristineText_ = GameDataConverter::playerDataToJsonStr();
    }

    // The state lives in two places, the database file and DataKeeper's memory. Copying the file
    // without the fetch would leave the previous input's values in memory, and results would
    // depend on the order of inputs.
    void reset() {
        driver_->clearLog();
        std::filesystem::copy_file(pristine_, database_,
                                   std::filesystem::copy_options::overwrite_existing);
        DataKeeper::getInstance()->fetch();
    }

    // The save text of the fresh game.
    const std::string& pristineText() const { return pristineText_; }

  private:
    std::unique_ptr<test::Driver> driver_;
    host::RecordingHost host_;
    std::filesystem::path database_, pristine_;
    std::string pristineText_;
};

// The length is passed explicitly, so the bytes need no closing NUL and may contain NULs. The
// result belongs to the autorelease pool and is valid until the target drains it.
HxJSON* parse(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    return engine::createAutoreleased<HxJSON>(text, text + size);
}

// Random bytes seldom make a complete save, so an input that starts with '+'
// is laid over one: its object sections replace members, anything else
// replaces the section. The fuzzer then spends its time on the values.
HxJSON* overComplete(const std::string& complete, const std::uint8_t* data, std::size_t size) {
    picojson::value base;
    picojson::parse(base, complete);
    // The leading '+' is skipped. The caller has checked that there is at least one byte, so size
    // - 1 cannot wrap around.
    picojson::value patch = parse(data + 1, size - 1)->getValue();
    // A patch that is no object replaces the whole save: "+5" yields the document 5.
    if (!patch.is<picojson::object>()) return HxJSON::createWithValue(patch);
    auto& sections = base.get<picojson::object>();
    for (const auto& [name, section] : patch.get<picojson::object>()) {
        // For a section name the save lacks, operator[] adds a null value, which is no object, so
        // the new section is then stored whole. With +{"PlayerParameter":{"Jewel":7}} only Jewel
        // changes and the section's other members stay.
        picojson::value& into = sections[name];
        if (section.is<picojson::object>() && into.is<picojson::object>()) {
            for (const auto& [key, v] : section.get<picojson::object>())
                into.get<picojson::object>()[key] = v;
        } else {
            into = section;
        }
    }
    return HxJSON::createWithValue(base);
}

}  // namespace

void jsonDocument(const std::uint8_t* data, std::size_t size) {
    // Mismatch lines come by the million here; only the properties matter.
    static const bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    readAll(parse(data, size), 4);
    engine::AutoreleasePool::current().drain();
}

void saveRestore(const std::uint8_t* data, std::size_t size) {
    // Built on the first call and reused, since starting a fresh game for each input would be far
    // slower than copying a file.
    static GameWorld world;
    world.reset();
    const std::string& before = world.pristineText();
    bool patched = size > 0 && data[0] == '+';
    HxJSON* input = patched ? overComplete(before, data, size) : parse(data, size);
    bool accepted = GameDataConverter::playerDataLoadWithJson(input);
    const std::string after = GameDataConverter::playerDataToJsonStr();
    if (!accepted) {
        require(after == before, "a refused save changes nothing");
    } else {
        HxJSON* own = HxJSON::createWithChar(after.c_str());
        // Loading the game's own text must be a fixed point: the text written after this second
        // restore has to equal the one it was loaded from.
        require(GameDataConverter::playerDataLoadWithJson(own), "own save text is accepted");
        require(GameDataConverter::playerDataToJsonStr() == after, "own save text round-trips");
        // Each value is compared both as an integer and as a string, because the getter of the
        // wrong type answers with its default. A 5 that came back as "5" fails: 5 against 0, and
        // "" against "5".
        auto same = [&](const char* section, const char* key) {
            HxJSON* given = input->getJSON(section);
            HxJSON* kept = own->getJSON(section);
            return given->getLongLong(key) == kept->getLongLong(key) &&
                   given->getString(key) == kept->getString(key);
        };
        require(same("PlayerParameter", "Jewel") && same("SystemParameter", "Tutorial") &&
                    same("BigParameter", "TotalExp"),
                "restored values are kept");
        // The restore may drop rows it was given, but must not end up with more of them.
        require(input->getJSON("MonsterData")->getSize() >= own->getJSON("MonsterData")->getSize(),
                "no monster rows made up");
    }
    engine::AutoreleasePool::current().drain();
}

}  // namespace graz::fuzz
