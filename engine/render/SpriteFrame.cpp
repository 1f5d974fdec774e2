#include "engine/render/SpriteFrame.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Plist.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// The director stores whatever scale it is given, so zero and negative values become 1 here before
// anything is divided by the result.
float contentScale() {
    float s = Director::getInstance().getContentScaleFactor();
    return s > 0.f ? s : 1.f;
}

// The first of `keys` present in `dict` (format 2 and format 3 spell them
// differently).
const PlistValue* findAny(const PlistValue& dict, std::initializer_list<const char*> keys) {
    // Keys are tried in the order given, so the format 2 spelling wins when an entry carries both.
    for (const char* key : keys) {
        if (const PlistValue* v = dict.find(key)) return v;
    }
    return nullptr;
}

// Accepts null so that findAny's result can be passed straight in. A missing value, a value that
// is not a string and a list that fails to parse all come back as nullopt.
std::optional<std::vector<float>> numbersOf(const PlistValue* v, size_t count) {
    if (!v || !v->asString()) return std::nullopt;
    return parseNumberList(*v->asString(), count);
}

// Holds a reference to each frame until the whole sheet is known to be good. If a later entry
// fails, the list is dropped and the cache never sees these frames.
struct NamedFrame {
    std::string name;
    RefPtr<SpriteFrame> frame;
};

// Every frame of the "frames" dict, or an error text for the first bad one.
std::optional<std::string> readFrames(const PlistDict& frames, Texture* texture,
                                      std::vector<NamedFrame>& out) {
    // Stops at the first bad entry but leaves the earlier ones in `out`, so the caller must
    // discard `out` when an error comes back.
    for (const auto& [name, entry] : frames) {
        auto rect = numbersOf(findAny(entry, {"frame", "textureRect"}), 4);
        if (!rect) return "frame " + name + " has no valid rectangle";
        const Rect r((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
        // Offset, source size and rotated flag are optional: an absent one keeps its default,
        // while one that is present but malformed rejects the sheet.
        Vec2 offset;
        if (const PlistValue* v = findAny(entry, {"offset", "spriteOffset"})) {
            auto o = numbersOf(v, 2);
            if (!o) return "frame " + name + " has a bad offset";
            offset = {(*o)[0], (*o)[1]};
        }
        // Without a source size the picture counts as untrimmed, so its original size is that of
        // the rectangle.
        Size original = r.size;
        if (const PlistValue* v = findAny(entry, {"sourceSize", "spriteSourceSize"})) {
            auto s = numbersOf(v, 2);
            if (!s) return "frame " + name + " has a bad source size";
            original = {(*s)[0], (*s)[1]};
        }
        bool rotated = false;
        if (const PlistValue* v = findAny(entry, {"rotated", "textureRotated"})) {
            if (!v->asBool()) return "frame " + name + " has a bad rotated flag";
            rotated = *v->asBool();
        }
        // The bounds test needs the area as stored in the sheet. A rotated {{10,20},{30,50}}
        // covers 50 x 30 pixels and ends at (60,50), which fits a 64 x 64 texture; unswapped it
        // would end at (40,70) and be refused.
        const float areaW = rotated ? r.size.height : r.size.width;
        const float areaH = rotated ? r.size.width : r.size.height;
        // Touching the right or bottom edge is allowed, while an empty rectangle is not.
        if (r.size.width <= 0 || r.size.height <= 0 || r.minX() < 0 || r.minY() < 0 ||
            r.minX() + areaW > texture->getPixelsWide() ||
            r.minY() + areaH > texture->getPixelsHigh()) {
            return "frame " + name + " lies outside its texture";
        }
        out.push_back({name, SpriteFrame::create(texture, r, rotated, offset, original)});
    }
    return std::nullopt;
}

// Keeps the trailing slash so a file name can be appended directly: "ui/Monster.plist" gives
// "ui/", and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string textureNameFor(const PlistValue& root, const std::string& plistName) {
    const PlistValue* meta = root.find("metadata");
    const PlistValue* file = meta ? meta->find("textureFileName") : nullptr;
    if (file && file->asString() && !file->asString()->empty()) return *file->asString();
    auto dot = plistName.find_last_of('.');
    return (dot == std::string::npos ? plistName : plistName.substr(0, dot)) + ".png";
}

}  // namespace

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture) return nullptr;
    return create(texture, Rect(0, 0, texture->getPixelsWide(), texture->getPixelsHigh()));
}

// An untrimmed, unrotated picture: no offset, and the original size equals the rectangle's.
SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, {}, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size original) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, original);
}

// Only the texture is checked here. Bounds are tested in readFrames, so a rectangle handed
// directly to create() is stored as given.
bool SpriteFrame::init(Texture* texture, const Rect& rect, bool rotated, Vec2 offset,
                       Size original) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = original;
    return true;
}

// At a content scale of 2, a pixel rectangle at (10,20) sized 30 x 50 becomes (5,10) sized 15 x
// 25.
Rect SpriteFrame::getRect() const {
    const float s = contentScale();
    return {rect_.minX() / s, rect_.minY() / s, rect_.size.width / s, rect_.size.height / s};
}

Vec2 SpriteFrame::getOffset() const {
    return offset_ * (1.f / contentScale());
}

Size SpriteFrame::getOriginalSize() const {
    const float s = contentScale();
    return {originalSize_.width / s, originalSize_.height / s};
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

const std::string& SpriteFrameCache::sheetPath(const std::string& plist) const {
    const FileUtils& files = FileUtils::getInstance();
    if (sheetPathsGeneration_ != files.getSearchGeneration()) {
        sheetPaths_.clear();
        sheetPathsGeneration_ = files.getSearchGeneration();
    }
    auto known = sheetPaths_.find(plist);
    if (known != sheetPaths_.end() && !known->second.empty()) return known->second;
    // A missing sheet is looked up again next time: it may have been added.
    return sheetPaths_[plist] = files.fullPathForFilename(plist);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    const std::string& path = sheetPath(plist);
    return !path.empty() && sheets_.count(path) > 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    FileUtils& files = FileUtils::getInstance();
    const std::string path = sheetPath(plist);
    if (path.empty()) {
        log("SpriteFrameCache: sheet not found: %s", plist.c_str());
        return false;
    }
    if (sheets_.count(path)) return true;
    auto text = files.getContents(path);
    if (!text) return false;  // FileUtils logged the read error
    auto root = parsePlist(*text);
    const PlistValue* frames = root ? root->find("frames") : nullptr;
    if (!frames || !frames->asDict()) {
        log("SpriteFrameCache: malformed sheet %s: not a property list with frames", plist.c_str());
        return false;
    }
    std::string textureName = textureNameFor(*root, plist);
    if (files.fullPathForFilename(textureName).empty()) {
        textureName = directoryOf(path) + textureName;
    }
    Texture* texture = TextureCache::getInstance().addImage(textureName);
    if (!texture) return false;  // the texture cache logged why
    std::vector<NamedFrame> loaded;
    if (auto error = readFrames(*frames->asDict(), texture, loaded)) {
        log("SpriteFrameCache: malformed sheet %s: %s", plist.c_str(), error->c_str());
        return false;
    }
    std::vector<std::string>& names = sheets_[path];
    for (auto& [name, frame] : loaded) {
        frames_[name] = frame;
        names.push_back(name);
    }
    return true;
}

// Replaces any frame of the same name and leaves sheets_ alone, so a frame added this way does not
// mark a sheet as loaded.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("SpriteFrameCache: frame not found: %s", name.c_str());
        return nullptr;
    }
    // The pointer is borrowed: a caller that keeps it must hold its own reference to outlast a
    // removal.
    return it->second.get();
}

// A count of 1 means the cache's own reference is the last one.
void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::set<std::string> removed;
    std::erase_if(frames_, [&](const auto& entry) {
        if (entry.second->referenceCount() != 1) return false;
        removed.insert(entry.first);
        return true;
    });
    // Losing one frame is enough to forget a sheet. If A is in use while B and C are dropped, A
    // stays cached, but the next load reads all three again and puts a new object under A; holders
    // of the old A keep it.
    std::erase_if(sheets_, [&](const auto& sheet) {
        for (const std::string& name : sheet.second) {
            if (removed.count(name)) return true;
        }
        return false;
    });
}

// Both maps go together: with sheets_ left filled, the next load would return true without
// restoring a frame.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine
