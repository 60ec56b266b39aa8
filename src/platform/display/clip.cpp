/*
 * Swaps keyframe content in and out of a clip's child list as its current frame moves. Jumps and
 * the per-frame advance both go through showFrame, which keeps frame_ and shownKeyframe_ in step;
 * its callers then settle playing_. Label lookups turn names into frame numbers for the jumps,
 * with 0 standing for a missing label.
 */
#include "platform/display/clip.h"

#include <algorithm>
#include <cstdio>

namespace platform {

namespace {
const std::string kNoLabel;
}

void Clip::setTimeline(Timeline timeline) {
    // Must run before timeline_ is replaced: shownKeyframe_ indexes the old keyframes, and
    // afterwards their children could no longer be found for removal.
    if (shownKeyframe_ >= 0)
        for (const Ptr& c : timeline_.keyframes[static_cast<std::size_t>(shownKeyframe_)].content) removeChild(c.get());
    timeline_ = std::move(timeline);
    // showFrame clamps to 1..totalFrames, and std::clamp needs an upper bound that is not below 1.
    timeline_.totalFrames = std::max(1, timeline_.totalFrames);
    shownKeyframe_ = -1;
    frame_ = 1;
    showFrame(1);
    playing_ = timeline_.totalFrames > 1 && !isStopFrame(1);
}

int Clip::keyframeIndexFor(int frame) const {
    int index = -1;
    for (std::size_t i = 0; i < timeline_.keyframes.size(); ++i) {
        // Relies on the sort order: with keyframes at 1, 5 and 10, frame 7 breaks at the third and
        // yields index 1. A frame before the first keyframe yields -1.
        if (timeline_.keyframes[i].frame > frame) break;
        index = static_cast<int>(i);
    }
    return index;
}

bool Clip::isStopFrame(int frame) const {
    return std::find(timeline_.stopFrames.begin(), timeline_.stopFrames.end(), frame) != timeline_.stopFrames.end();
}

void Clip::showFrame(int frame) {
    frame_ = std::clamp(frame, 1, timeline_.totalFrames);
    const int wanted = keyframeIndexFor(frame_);
    // Moving between frames of one keyframe leaves its children attached, so they are not added to
    // the stage again.
    if (wanted == shownKeyframe_) return;
    if (shownKeyframe_ >= 0)
        for (const Ptr& c : timeline_.keyframes[static_cast<std::size_t>(shownKeyframe_)].content) removeChild(c.get());
    shownKeyframe_ = wanted;
    if (wanted < 0) return;
    std::size_t at = std::min(timeline_.keyframeSlot, numChildren());
    for (const Ptr& c : timeline_.keyframes[static_cast<std::size_t>(wanted)].content) addChildAt(c, at++);
}

const std::string& Clip::currentLabel() const {
    const std::string* found = &kNoLabel;
    for (const auto& [frame, label] : timeline_.labels) {
        if (frame > frame_) break;
        found = &label;
    }
    return *found;
}

const std::string& Clip::currentFrameLabel() const {
    for (const auto& [frame, label] : timeline_.labels)
        if (frame == frame_) return label;
    return kNoLabel;
}

int Clip::frameOfLabel(std::string_view label) const {
    for (const auto& [frame, name] : timeline_.labels)
        if (name == label) return frame;
    return 0;
}

int Clip::resolveLabel(std::string_view label) const {
    const int frame = frameOfLabel(label);
    if (frame == 0)
        std::fprintf(stderr, "clip %s has no frame label '%.*s'\n", className().c_str(), static_cast<int>(label.size()),
                     label.data());
    return frame;
}

void Clip::gotoAndStop(int frame) {
    showFrame(frame);
    playing_ = false;
}

void Clip::gotoAndStop(std::string_view label) {
    if (const int frame = resolveLabel(label)) gotoAndStop(frame);
}

void Clip::gotoAndPlay(int frame) {
    showFrame(frame);
    playing_ = timeline_.totalFrames > 1 && !isStopFrame(frame_);
}

void Clip::gotoAndPlay(std::string_view label) {
    if (const int frame = resolveLabel(label)) gotoAndPlay(frame);
}

void Clip::nextFrame() { gotoAndStop(std::min(frame_ + 1, timeline_.totalFrames)); }

void Clip::advanceFrame() {
    if (!playing_) return;
    showFrame(frame_ >= timeline_.totalFrames ? 1 : frame_ + 1);
    // Tested only after the step, so a clip restarted by play() on a stop frame still moves off
    // it.
    if (isStopFrame(frame_)) playing_ = false;
}

}  // namespace platform
