#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/display/display_object.h"

namespace platform {

// An authored clip with a timeline: frames numbered from 1, labels, stops, and named children.
// Children authored outside the frames form a persistent layer shown on every frame; each keyframe
// holds its own children, shown from its frame until the next keyframe. Children the game adds at
// run time stay through frame changes. A playing clip advances one frame per display frame and
// wraps from its last frame to frame 1; entering a frame that carries a stop stops it there.
class Clip : public DisplayObject {
public:
    struct Keyframe {
        int frame = 1;                  // first frame this content shows on
        std::vector<Ptr> content;       // bottom to top
    };
    struct Timeline {
        int totalFrames = 1;
        std::vector<Keyframe> keyframes;                  // sorted by frame, may be empty
        std::vector<std::pair<int, std::string>> labels;  // (frame, label), sorted by frame
        std::vector<int> stopFrames;                      // frames whose entry stops playback
        std::size_t keyframeSlot = 0;  // child index where keyframe content sits among the persistent layer
    };

    Clip() = default;
    // Installs the timeline and shows frame 1 (a clip with more than one frame starts playing, like
    // an authored timeline, unless frame 1 carries a stop).
    void setTimeline(Timeline timeline);

    int currentFrame() const { return frame_; }
    int totalFrames() const { return timeline_.totalFrames; }
    bool isPlaying() const { return playing_; }
    // The label of the current frame, or of the nearest labelled frame before it; "" when none.
    const std::string& currentLabel() const;
    // The label of exactly the current frame; "" when it has none.
    const std::string& currentFrameLabel() const;
    // Frame of a label, or 0 when the clip has no such label.
    int frameOfLabel(std::string_view label) const;
    bool hasLabel(std::string_view label) const { return frameOfLabel(label) != 0; }

    // Frames outside 1..totalFrames are clamped; an unknown label is reported on stderr and the
    // clip stays where it is (the game never crashes on art that lacks a label).
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void play() { playing_ = timeline_.totalFrames > 1; }
    void stop() { playing_ = false; }
    // One frame forward and stop; a clip on its last frame stays there.
    void nextFrame();

    void advanceFrame() override;

private:
    void showFrame(int frame);
    int keyframeIndexFor(int frame) const;
    bool isStopFrame(int frame) const;
    int resolveLabel(std::string_view label) const;

    Timeline timeline_;
    int frame_ = 1;
    int shownKeyframe_ = -1;  // index into timeline_.keyframes of the content on display
    bool playing_ = false;
};

}  // namespace platform
