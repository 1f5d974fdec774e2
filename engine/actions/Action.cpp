/*
 * Turns frame time into changes on a node: advance() takes dt and returns either a negative
 * number, meaning the action needs more frames, or the seconds it did not use. Timed actions read
 * the node's state in startWithTarget() and write interpolated values in update(), so starting
 * must come before advancing. Sequence, Spawn and Repeat hold retained child actions, start them
 * on their own target and work out what time is left for whatever follows. A null target_ after a
 * child's advance() tells a container that it was stopped from inside that call.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Frame times summed in floating point fall just short of exact totals.
constexpr double kTimeTolerance = 1e-6;

// The autorelease pool holds the creating reference, so whoever keeps the pointer must retain it,
// as the containers below do.
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

void retainAll(const std::vector<Action*>& actions) {
    for (Action* a : actions) a->retain();
}

void releaseAll(const std::vector<Action*>& actions) {
    for (Action* a : actions) a->release();
}
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
}

// --- interval and instant ---

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

// With a duration of 0.5, 0.49 elapsed and dt 0.02, the sum is 0.51, so update(1) runs and 0.01 is
// returned. A zero duration finishes on the first call and so never reaches the division.
double ActionInterval::advance(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    if (elapsed_ + kTimeTolerance >= duration_) {
        done_ = true;
        update(1.f);
        // The tolerance can end the action up to a microsecond early, which makes this difference
        // negative; without the clamp the caller would read that as still running.
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return -1;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

double ActionInstant::advance(double dt) {
    if (!done_) {
        // Set before execute(), so code reached from the call already sees this action as finished
        // and a nested advance() does not run it again.
        done_ = true;
        execute();
    }
    return dt;
}

// --- moves, scales, rotations, fades ---

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    previous_ = start_;
}

void MoveBy::update(float t) {
    // Any shift since the last update is folded into the origin. With delta 10, update(0.5) takes
    // a node from 0 to 5; if something else then moves it to 8, start_ becomes 3 and update(1)
    // ends at 13.
    start_ = start_ + (target_->getPosition() - previous_);
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

MoveTo* MoveTo::create(float duration, Vec2 destination) {
    return autoreleased(new MoveTo(duration, destination));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the start_ that the base call has just recorded, so the order of these two lines
    // matters.
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Replaces the raw factors that the constructor put in endX_ and endY_. They are worked out
    // anew at each start, so a factor of 2 run twice by a Repeat takes a scale of 1 to 2 and then
    // to 4.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // Going from 350 to 10 gives -340, which becomes +20, so the node turns on to 370 instead of
    // back through 340 degrees. The final rotation equals end_ up to whole turns, not always as a
    // number.
    start_ = std::fmod(start_, 360.f);
    float diff = std::fmod(end_ - start_, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    delta_ = diff;
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    float value = start_ + (static_cast<float>(end_) - start_) * t;
    // Rounds to the nearest step: fading from 255 to 0, t = 0.5 gives 127.5 and stores 128. The
    // clamp keeps the value within what the 8-bit cast can hold.
    target_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.f, 255.f))));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

// --- instants ---

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc([fn = std::move(fn)](Node*) { fn(); }));
}

CallFunc* CallFunc::create(std::function<void(Node*)> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

void CallFunc::execute() {
    if (fn_) fn_(target_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

void RemoveSelf::execute() {
    target_->removeFromParent(cleanup_);
}

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::execute() {
    target_->setVisible(false);
}

Place* Place::create(Vec2 position) {
    return autoreleased(new Place(position));
}

void Place::execute() {
    target_->setPosition(position_);
}

// --- sequence ---

Sequence* Sequence::create(std::vector<Action*> actions) {
    // Null entries are dropped here because the constructor and the later loops dereference the
    // pointers unchecked.
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return autoreleased(new Sequence(std::move(actions)));
}

Sequence::Sequence(std::vector<Action*> actions) : actions_(std::move(actions)) {
    retainAll(actions_);
}

Sequence::~Sequence() {
    releaseAll(actions_);
}

// Children are started in advance() when their turn comes, not here, so a MoveTo placed after a
// MoveBy measures from where the first move left the node.
void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    index_ = 0;
    currentStarted_ = false;
}

// One call may finish several steps. With steps of 0.1 s and 0.3 s, a dt of 0.25 ends the first,
// gives the second 0.15 and returns -1. An empty sequence hands dt straight back.
double Sequence::advance(double dt) {
    double remaining = dt;
    while (index_ < actions_.size()) {
        Action* current = actions_[index_];
        if (!currentStarted_) {
            current->startWithTarget(target_);
            currentStarted_ = true;
        }
        double left = current->advance(remaining);
        // A step may have stopped this sequence (a call that stops the node's actions).
        if (target_ == nullptr) return left < 0 ? -1 : left;
        if (left < 0) return -1;
        current->stop();
        ++index_;
        currentStarted_ = false;
        remaining = left;
    }
    return remaining;
}

void Sequence::stop() {
    if (index_ < actions_.size() && currentStarted_) actions_[index_]->stop();
    // Past the end, isDone() holds and advance() starts no further step until the sequence is
    // started again.
    index_ = actions_.size();
    Action::stop();
}

double Sequence::getDuration() const {
    double total = 0;
    for (const Action* a : actions_) {
        // One endless step makes the whole sequence endless; adding its negative duration would
        // shorten the sum instead.
        if (a->getDuration() < 0) return -1;
        total += a->getDuration();
    }
    return total;
}

// --- spawn ---

Spawn* Spawn::create(std::vector<Action*> actions) {
    actions.erase(std::remove(actions.begin(), actions.end(), nullptr), actions.end());
    return autoreleased(new Spawn(std::move(actions)));
}

Spawn::Spawn(std::vector<Action*> actions) : actions_(std::move(actions)) {
    retainAll(actions_);
}

Spawn::~Spawn() {
    releaseAll(actions_);
}

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
    for (Action* a : actions_) a->startWithTarget(target);
}

// Running children get the full dt, and the smallest leftover belongs to the one that ended last.
// For children of 0.1 s and 0.3 s and a dt of 0.4, the leftovers are 0.3 and 0.1, so 0.1 is
// returned. Children that ended in earlier frames are skipped and do not affect it.
double Spawn::advance(double dt) {
    if (done_) return dt;
    double leftover = dt;
    bool allDone = true;
    for (Action* a : actions_) {
        if (a->isDone()) continue;
        double left = a->advance(dt);
        // stop() has already set done_, so isDone() reports the end even though -1 is returned.
        if (target_ == nullptr) return -1;
        if (left < 0) {
            allDone = false;
        } else {
            leftover = std::min(leftover, left);
            a->stop();
        }
    }
    if (!allDone) return -1;
    done_ = true;
    return leftover;
}

void Spawn::stop() {
    for (Action* a : actions_)
        if (!a->isDone()) a->stop();
    done_ = true;
    Action::stop();
}

double Spawn::getDuration() const {
    double longest = 0;
    for (const Action* a : actions_) {
        if (a->getDuration() < 0) return -1;
        longest = std::max(longest, a->getDuration());
    }
    return longest;
}

// --- repeat ---

Repeat* Repeat::create(Action* action, unsigned times) {
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(Action* action, unsigned times) : inner_(action), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() {
    inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    inner_->startWithTarget(target);
}

// Leftover time flows into the next round: a 0.2 s body, two rounds and a dt of 0.5 leave 0.3 and
// then 0.1, which is returned. With times_ at zero the loop is skipped and dt comes back whole.
double Repeat::advance(double dt) {
    double remaining = dt;
    while (count_ < times_) {
        double left = inner_->advance(remaining);
        if (target_ == nullptr || left < 0) return -1;
        // The endless form does not count its rounds, so only stop(), which sets count_ to times_,
        // makes it done.
        if (times_ != Node::kRepeatForever) ++count_;
        if (count_ >= times_) return left;
        inner_->startWithTarget(target_);
        // An instant body would spin forever within one frame: once per frame.
        if (inner_->getDuration() <= 0 && times_ == Node::kRepeatForever) return -1;
        remaining = left;
    }
    return remaining;
}

void Repeat::stop() {
    inner_->stop();
    count_ = times_;
    Action::stop();
}

double Repeat::getDuration() const {
    // RepeatForever overrides this, since multiplying a timed body by its marker value would give
    // a positive length, not the negative one that means endless.
    return inner_->getDuration() * times_;
}

RepeatForever* RepeatForever::create(Action* action) {
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(Action* action) : Repeat(action, Node::kRepeatForever) {}

}  // namespace engine
