/*
 * Hands out clips in list order by a running index, so objects from earlier frames are used again
 * and a clip is created only when the list runs short.
 */
#include "race/clip_pool.h"

namespace game {

ClipPool::ClipPool(const platform::ClipLibrary& library, std::string className)
    : library_(&library), className_(std::move(className)) {}

void ClipPool::reserve(std::size_t count) {
    instances_.reserve(count);
    while (instances_.size() < count) {
        auto clip = library_->create(className_);
        clip->setTakesInput(false);  // road pieces ignore the pointer
        clip->setChildrenTakeInput(false);
        instances_.push_back(std::move(clip));
    }
}

const std::shared_ptr<platform::Clip>& ClipPool::acquire() {
    // With each instance already out, the pool grows by one. Growth can move the vector's storage,
    // which ends earlier returned references.
    if (used_ == instances_.size()) reserve(used_ + 1);
    const auto& clip = instances_[used_++];
    clip->setPosition(0, 0);
    clip->setScale(1);
    clip->setRotation(0);
    clip->setAlpha(1);
    clip->setVisible(true);
    clip->setClipBand({});
    if (clip->totalFrames() > 1) clip->gotoAndPlay(1);
    return clip;
}

}  // namespace game
