#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/anim/clock.h"
#include "platform/anim/easing.h"
#include "platform/display/color.h"
#include "platform/display/display_object.h"

namespace platform {

// The colour tint a tween moves towards: every channel c of the object becomes
// (1 - amount) * c + amount * colour. Without a colour the tint keeps the colour the object has
// when the tween starts and only the amount moves; `none()` fades a tint out that way.
struct TintTarget {
    std::optional<Rgb> colour{};
    double amount = 1;  // 0..1

    static TintTarget none() { return {std::nullopt, 0}; }
};

// What one tween does. Every property left empty is not touched by the tween (and is not taken
// over from other tweens of the object). Times are in seconds.
struct TweenSpec {
    double duration = 0;  // seconds; 0 jumps to the targets when the delay ends
    double delay = 0;     // seconds before the start values are read and the motion begins
    Ease ease = Ease::QuadOut;
    // Every member has an initializer, so designated initializers may leave any of them out.
    std::optional<double> x{}, y{}, scaleX{}, scaleY{}, alpha{};
    std::optional<TintTarget> tint{};    // colour and amount move together, as one property
    std::optional<double> brightness{};  // the colour effect's brightness, 1 = unchanged
    // Runs once, after the tween has set its targets. Bind its arguments in the lambda. Not run
    // for a tween that is removed or loses all its properties to newer tweens.
    std::function<void()> onComplete{};
};

// Runs property tweens on display objects against the clock.
//
// Rules, in the manner of the usual tweening libraries:
// - A tween starts when its delay has run out: it then reads its start values from the object
//   and takes over the properties it names from every tween of the same object that has started
//   and not finished; those keep animating their other properties, and one left with no property
//   is dropped without its completion. A tween still waiting in its delay keeps its properties
//   until it starts itself, so the tween that starts last wins.
// - A tween ends exactly on its target values, then its completion runs. Completions may start
//   tweens (they start counting from the clock's time then) and may remove tweens or objects.
// - The tweener holds each target until its tween has ended or been removed.
class Tweener {
public:
    // The clock must outlive the tweener; a new tween's delay counts from the clock's time.
    explicit Tweener(const Clock& clock);
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;
    ~Tweener();

    // Throws std::invalid_argument for a null target, a negative or non-finite duration or delay,
    // or a non-finite target value.
    void tween(std::shared_ptr<DisplayObject> target, TweenSpec spec);

    // Moves every tween on to nowMs (the clock's time). A call from inside a completion does
    // nothing; tweens made by completions are first moved by the next call.
    void update(double nowMs);

    // Ends every tween of the object where it stands, without completions.
    void removeTweens(const DisplayObject* target);
    void removeAllTweens();
    // Whether the object has a tween that has not ended, started or still in its delay.
    bool isTweening(const DisplayObject* target) const;
    // Tweens not yet ended, over all objects.
    std::size_t tweenCount() const;

private:
    struct Tween;

    void begin(Tween& tween);
    void eraseEnded();

    const Clock& clock_;
    std::vector<std::unique_ptr<Tween>> tweens_;  // in order of creation
    bool updating_ = false;
};

}  // namespace platform
