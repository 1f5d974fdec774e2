// Actions: changes to a node spread over time, driven by the frame's dt.
//
// An action is started on a node with Node::runAction, which hands it to the
// action manager; the manager steps it every frame while the node is in the
// running scene and drops it when done. An action object runs on one node at
// a time; build a new one for each node.
//
// Timing is exact to the frame: a sequence passes the time left over by one
// step to the next in the same frame, so a call placed after a 0.5 s delay
// runs on the first frame at which 0.5 s have passed. Times are compared
// with a 1 µs tolerance, so thirty 1/60 s frames make 0.5 s.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Node;

inline constexpr int kActionTagInvalid = -1;

class Action : public Ref {
  public:
    // Binds the action to `target` and resets its progress.
    virtual void startWithTarget(Node* target);
    // Advances by `dt`. Returns the time left over past the action's end
    // (>= 0) once it has finished, or a negative number while it runs.
    virtual double advance(double dt) = 0;
    virtual bool isDone() const = 0;
    // Called when the action is removed, finished or not.
    virtual void stop() { target_ = nullptr; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Seconds from start to end; 0 for instant actions, negative for endless.
    virtual double getDuration() const = 0;

  protected:
    Node* target_ = nullptr;

  private:
    int tag_ = kActionTagInvalid;
};

// An action with a duration: advance() maps elapsed time to update(t), t in [0, 1].
class ActionInterval : public Action {
  public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    double getDuration() const override { return duration_; }
    double getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(double duration) : duration_(duration < 0 ? 0 : duration) {}
    // Apply progress t in [0, 1] to the target.
    virtual void update(float t) = 0;

  private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

// An action that happens at once; it leaves all of dt to whatever follows.
class ActionInstant : public Action {
  public:
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    double getDuration() const override { return 0; }

  protected:
    virtual void execute() = 0;

  private:
    bool done_ = false;
};

// Moves stack: whatever else moved the node meanwhile (another MoveBy, a
// setPosition) is kept, and this action adds only its own delta, so
// overlapping hops bring a node back to where it stood.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;

  protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}
    void update(float t) override;
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Ends at its destination, whatever moved the node meanwhile.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, Vec2 destination);
    void startWithTarget(Node* target) override;

  protected:
    void update(float t) override;

  private:
    MoveTo(float duration, Vec2 destination) : MoveBy(duration, {}), end_(destination) {}
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

  protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    void update(float t) override;
    float endX_, endY_;
    float startX_ = 1.f, startY_ = 1.f;
};

// Multiplies the scale at start by the factors.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

  private:
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    float byX_, byY_;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

  protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    void update(float t) override;
    float delta_;
    float start_ = 0.f;
};

// Turns the short way round to the given angle.
class RotateTo : public RotateBy {
  public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;

  private:
    RotateTo(float duration, float degrees) : RotateBy(duration, 0.f), end_(degrees) {}
    float end_;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;

  protected:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void update(float t) override;
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

  private:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);

  private:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);

  private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
};

// Calls a function; CallFunc::create([](Node* target) {...}) receives the node.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    static CallFunc* create(std::function<void(Node*)> fn);

  private:
    explicit CallFunc(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void execute() override;
    std::function<void(Node*)> fn_;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);

  private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    void execute() override;
    bool cleanup_;
};

class Show : public ActionInstant {
  public:
    static Show* create();

  private:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();

  private:
    void execute() override;
};

class Place : public ActionInstant {
  public:
    static Place* create(Vec2 position);

  private:
    explicit Place(Vec2 p) : position_(p) {}
    void execute() override;
    Vec2 position_;
};

// Runs its actions one after another. Sequence::create(a, b, c) or with a list.
class Sequence : public Action {
  public:
    static Sequence* create(std::vector<Action*> actions);
    template <class... A>
    static Sequence* create(Action* first, A*... rest) {
        return create(std::vector<Action*>{first, rest...});
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return index_ >= actions_.size(); }
    void stop() override;
    double getDuration() const override;

  private:
    explicit Sequence(std::vector<Action*> actions);
    std::vector<Action*> actions_;
    std::size_t index_ = 0;
    bool currentStarted_ = false;
};

// Runs its actions side by side; done when the longest is.
class Spawn : public Action {
  public:
    static Spawn* create(std::vector<Action*> actions);
    template <class... A>
    static Spawn* create(Action* first, A*... rest) {
        return create(std::vector<Action*>{first, rest...});
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
    double getDuration() const override;

  private:
    explicit Spawn(std::vector<Action*> actions);
    std::vector<Action*> actions_;
    bool done_ = false;
};

// Runs an action `times` times, or forever with RepeatForever.
class Repeat : public Action {
  public:
    static Repeat* create(Action* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return count_ >= times_; }
    void stop() override;
    double getDuration() const override;

  protected:
    Repeat(Action* action, unsigned times);
    Action* inner_;
    unsigned times_;
    unsigned count_ = 0;
};

class RepeatForever : public Repeat {
  public:
    static RepeatForever* create(Action* action);
    double getDuration() const override { return -1; }

  private:
    explicit RepeatForever(Action* action);
};

}  // namespace engine
