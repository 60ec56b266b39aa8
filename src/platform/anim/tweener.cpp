/*
 * Moves display object properties over time, with each tween kept as a record in one vector.
 * tween() only checks and stores a request; the start values are read later, in begin(), once
 * update() sees that the delay has run out. From then on update() writes eased values until the
 * duration is over, sets the exact targets and calls the completion. While update() runs, ended
 * tweens are only flagged, because the loop goes by index; the vector is compacted when the loop
 * is left.
 */
#include "platform/anim/tweener.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

// Properties a tween can own, one bit each; the take-over rule works on these masks.
enum Property : unsigned {
    kX = 1u << 0,
    kY = 1u << 1,
    kScaleX = 1u << 2,
    kScaleY = 1u << 3,
    kAlpha = 1u << 4,
    kBrightness = 1u << 5,
    kTint = 1u << 6,
};

// The single-number properties, in one table so that start, step and end treat them alike.
constexpr Property kScalars[] = {kX, kY, kScaleX, kScaleY, kAlpha, kBrightness};
constexpr int kScalarCount = static_cast<int>(std::size(kScalars));

// Tolerance of the end test, so that rounding in ms arithmetic never costs a tween a frame.
constexpr double kEndEpsilonMs = 1e-6;

// Tint is no single number and so is not in kScalars; its case is there to complete the switch,
// and the result 0 is never used.
double read(const DisplayObject& o, Property p) {
    switch (p) {
        case kX: return o.x();
        case kY: return o.y();
        case kScaleX: return o.scaleX();
        case kScaleY: return o.scaleY();
        case kAlpha: return o.alpha();
        case kBrightness: return o.colorEffect().brightness;
        case kTint: break;
    }
    return 0;
}

void write(DisplayObject& o, Property p, double v) {
    switch (p) {
        case kX: o.setX(v); return;
        case kY: o.setY(v); return;
        case kScaleX: o.setScaleX(v); return;
        case kScaleY: o.setScaleY(v); return;
        case kAlpha: o.setAlpha(v); return;
        case kBrightness: o.setBrightness(v); return;
        case kTint: return;
    }
}

// Clamps before rounding, because a curve that overshoots would otherwise wrap in eight bits: 260
// becomes 255 and not 4.
std::uint8_t toChannel(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

void requireFinite(double v, const char* what) {
    if (!std::isfinite(v)) throw std::invalid_argument(std::string("tween ") + what + " must be a finite number");
}

}  // namespace

// `from` and `to` share their index with kScalars, so slot 4 is alpha in both. Only slots whose
// bit is set in `owned` are written to the object.
struct Tweener::Tween {
    std::shared_ptr<DisplayObject> target;
    Ease curve = Ease::QuadOut;
    double startMs = 0;     // clock time at which the delay ends
    double durationMs = 0;
    unsigned owned = 0;     // properties this tween still animates
    bool started = false;
    bool ended = false;     // finished, removed or emptied; erased at the next compaction
    double from[kScalarCount] = {};
    double to[kScalarCount] = {};
    Rgb fromColour{}, toColour{};
    std::optional<Rgb> targetColour;
    double fromAmount = 0, toAmount = 0;
    std::function<void()> onComplete;

    bool isAlive() const { return !ended; }

    // update() calls this only while time is left, so durationMs is above 0 here and a tween of
    // zero duration never gets to ease().
    void apply(double elapsedMs) const {
        DisplayObject& o = *target;
        auto at = [&](double start, double end) { return ease(curve, elapsedMs, start, end - start, durationMs); };
        for (int i = 0; i < kScalarCount; ++i) {
            if (owned & kScalars[i]) write(o, kScalars[i], at(from[i], to[i]));
        }
        if (owned & kTint) {
            const Rgb colour{toChannel(at(fromColour.r, toColour.r)), toChannel(at(fromColour.g, toColour.g)),
                             toChannel(at(fromColour.b, toColour.b))};
            o.setTint(colour, at(fromAmount, toAmount));
        }
    }

    // The exact targets, with no easing arithmetic in between.
    void applyEnd() const {
        DisplayObject& o = *target;
        for (int i = 0; i < kScalarCount; ++i) {
            if (owned & kScalars[i]) write(o, kScalars[i], to[i]);
        }
        if (owned & kTint) o.setTint(toColour, toAmount);
    }
};

Tweener::Tweener(const Clock& clock) : clock_(clock) {}
Tweener::~Tweener() = default;

// Nothing is stored until all checks have passed, so a throw leaves the running tweens as they
// were. A spec that names no property is accepted: it owns nothing, takes nothing over, and still
// runs its completion after delay plus duration.
void Tweener::tween(std::shared_ptr<DisplayObject> target, TweenSpec spec) {
    if (!target) throw std::invalid_argument("tween needs a target object, got none");
    requireFinite(spec.duration, "duration");
    requireFinite(spec.delay, "delay");
    if (spec.duration < 0) throw std::invalid_argument("tween duration must not be negative");
    if (spec.delay < 0) throw std::invalid_argument("tween delay must not be negative");

    auto tw = std::make_unique<Tween>();
    // The order must match kScalars, since the same index picks the value here and the property
    // bit there.
    const std::optional<double>* scalarTargets[kScalarCount] = {&spec.x,      &spec.y,     &spec.scaleX,
                                                                &spec.scaleY, &spec.alpha, &spec.brightness};
    for (int i = 0; i < kScalarCount; ++i) {
        if (!scalarTargets[i]->has_value()) continue;
        requireFinite(**scalarTargets[i], "target value");
        tw->owned |= kScalars[i];
        tw->to[i] = **scalarTargets[i];
    }
    if (spec.tint) {
        requireFinite(spec.tint->amount, "tint amount");
        tw->owned |= kTint;
        tw->targetColour = spec.tint->colour;
        tw->toAmount = spec.tint->amount;
    }
    tw->target = std::move(target);
    tw->curve = spec.ease;
    // Seconds become milliseconds here: a delay of 0.5 at clock time 2000 gives a start at 2500.
    tw->startMs = clock_.nowMs() + spec.delay * 1000.0;
    tw->durationMs = spec.duration * 1000.0;
    tw->onComplete = std::move(spec.onComplete);
    tweens_.push_back(std::move(tw));
}

void Tweener::begin(Tween& tw) {
    tw.started = true;
    const DisplayObject& o = *tw.target;
    for (int i = 0; i < kScalarCount; ++i) tw.from[i] = read(o, kScalars[i]);
    tw.fromColour = o.colorEffect().tint;
    tw.fromAmount = o.colorEffect().tintAmount;
    // Without a target colour both ends are the present colour, so only the amount moves.
    tw.toColour = tw.targetColour.value_or(tw.fromColour);

    for (const auto& other : tweens_) {
        if (other.get() == &tw || !other->isAlive() || !other->started || other->target != tw.target) continue;
        if (!(other->owned & tw.owned)) continue;
        // Clears just the shared bits: a tween owning x and alpha (1 + 16 = 17) that loses x keeps
        // 16 and goes on with alpha.
        other->owned &= ~tw.owned;
        if (other->owned == 0) other->ended = true;  // nothing left to animate: dropped, no completion
    }
}

void Tweener::update(double nowMs) {
    if (updating_) return;
    updating_ = true;
    // A destructor does the clean-up so that it also happens when a completion throws; otherwise
    // updating_ would stay set and each later update() would return at once.
    struct Finish {
        Tweener& self;
        ~Finish() {
            self.updating_ = false;
            self.eraseEnded();
        }
    } finish{*this};

    // Only the tweens that exist now; completions may append more (and reallocate the vector, so
    // each tween is looked up by index; the tweens themselves never move).
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tw = *tweens_[i];
        if (!tw.isAlive() || nowMs + kEndEpsilonMs < tw.startMs) continue;
        if (!tw.started) begin(tw);
        // Elapsed time counts from the planned start, not from the first update after it. A tween
        // due at 1000 and first seen at 1200 begins 200 ms into its motion.
        const double elapsed = nowMs - tw.startMs;
        if (elapsed + kEndEpsilonMs < tw.durationMs) {
            // The start tolerance can let a tween in a fraction of a microsecond early, which
            // would make the elapsed time negative.
            tw.apply(std::max(elapsed, 0.0));
            continue;
        }
        tw.applyEnd();
        // Set before the completion runs, so isTweening() and tweenCount() no longer count this
        // tween when the completion asks.
        tw.ended = true;
        // The tween and its target stay in place until the compaction after this loop.
        if (auto done = std::move(tw.onComplete)) done();
    }
}

void Tweener::eraseEnded() {
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& tw) { return !tw->isAlive(); });
}

void Tweener::removeTweens(const DisplayObject* target) {
    for (const auto& tw : tweens_) {
        if (tw->target.get() == target) tw->ended = true;
    }
    // Inside update() the flag is enough; erasing here would shift the indices its loop relies on.
    if (!updating_) eraseEnded();
}

void Tweener::removeAllTweens() {
    for (const auto& tw : tweens_) tw->ended = true;
    if (!updating_) eraseEnded();
}

bool Tweener::isTweening(const DisplayObject* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [target](const auto& tw) { return tw->isAlive() && tw->target.get() == target; });
}

std::size_t Tweener::tweenCount() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const auto& tw) { return tw->isAlive(); }));
}

}  // namespace platform
