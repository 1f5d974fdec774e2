/*
 * Groups sprites that share one texture and turns away any other child. The addChild() overloads
 * all ask accepts() before passing the child on to Node. Sprite::draw() in turn reads the blend
 * mode from a batch that is its direct parent.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/base/Log.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    Texture* texture = TextureCache::getInstance().addImage(file);
    return texture ? createWithTexture(texture, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, std::size_t capacity) {
    auto* batch = new SpriteBatchNode();
    if (!batch->initWithTexture(texture, capacity)) {
        delete batch;
        return nullptr;
    }
    batch->autorelease();
    return batch;
}

bool SpriteBatchNode::initWithTexture(Texture* texture, std::size_t capacity) {
    // A batch needs a texture from the start, because accepts() compares each child with it.
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    capacity_ = capacity;
    return true;
}

// Null is refused without a log line. A sprite with no frame reports a null texture, which never
// equals the batch's, so it is refused as well.
bool SpriteBatchNode::accepts(Node* child) const {
    if (!child) return false;
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: refused a child that is not a sprite (%s)",
            child->describe().c_str());
        return false;
    }
    if (sprite->getTexture() != texture_.get()) {
        log("SpriteBatchNode: refused a sprite on another texture (%s)", child->describe().c_str());
        return false;
    }
    return true;
}

// A refused child is simply not attached. Nothing is returned, so the caller has only the log line
// to tell.
void SpriteBatchNode::addChild(Node* child) {
    if (accepts(child)) Node::addChild(child);
}

void SpriteBatchNode::addChild(Node* child, int zOrder) {
    if (accepts(child)) Node::addChild(child, zOrder);
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (accepts(child)) Node::addChild(child, zOrder, tag);
}

}  // namespace engine
