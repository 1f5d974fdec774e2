// Reference counting, the autorelease pool and a smart handle.
//
// Every engine object derives from Ref. A new Ref has a count of one, owned by
// whoever called `new`. `autorelease()` hands that reference to the current
// pool; the director drains the pool once at the end of every frame, so an
// object that nobody retained by then is freed. A parent node retains its
// children, the action manager retains the nodes it animates, a pending HTTP
// request retains its target.
//
// Typical factory, as every engine and game class has it:
//
//     static Foo* create(int v) { return engine::createAutoreleased<Foo>(v); }
//
// which runs `init(v)` and returns null (and frees the object) when init fails.
//
// RefPtr<T> retains on construction and releases on destruction; prefer it to
// manual retain/release when holding an object across frames.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Frees the object when the count reaches zero.
    void release();
    // Moves one reference into the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned int referenceCount() const { return refCount_; }

  protected:
    Ref() = default;

  private:
    unsigned int refCount_ = 1;
};

// A stack of pools: the bottom one is drained by the director every frame;
// tests may push a scoped pool of their own.
class AutoreleasePool {
  public:
    AutoreleasePool();   // pushes itself as the current pool
    ~AutoreleasePool();  // drains and pops itself
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    static AutoreleasePool& current();
    void add(Ref* object);
    // Releases every object added since the last drain.
    void drain();
    std::size_t size() const { return objects_.size(); }
    bool contains(const Ref* object) const;

  private:
    std::vector<Ref*> objects_;
};

// Runs T::init(args...) on a new T; autoreleased on success, null otherwise.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    void reset() { *this = RefPtr(); }

  private:
    T* p_ = nullptr;
};

}  // namespace engine
