#include "beeper_timeline.h"

#include <algorithm>
#include <cstdlib>

#include "platform/beeper.h"

namespace sound {

void BeeperTimeline::add(const BeeperEvent& event) {
    if (count_ == Capacity) {
        applyOldest();
    }
    queue_[(head_ + count_) % Capacity] = event;
    ++count_;
}

void BeeperTimeline::applyOldest() {
    const BeeperEvent& event = queue_[head_];
    if (!event.sounding) {
        wentOff_ = true;
    }
    sounding_ = event.sounding;
    counter_ = event.counter;
    head_ = (head_ + 1) % Capacity;
    --count_;
    ++applied_;
}

BeeperRun BeeperTimeline::take(std::int64_t at, int limit) {
    while (count_ > 0 && queue_[head_].sample <= at) {
        applyOldest();
    }
    BeeperRun run;
    run.sounding = sounding_;
    run.counter = counter_;
    run.restarted = wentOff_ && sounding_;
    wentOff_ = false;
    run.length = limit;
    if (count_ > 0) {
        run.length = static_cast<int>(std::min<std::int64_t>(limit, queue_[head_].sample - at));
    }
    return run;
}

void BeeperRenderer::render(std::int16_t* out, int count, std::int64_t first) {
    int done = 0;
    while (done < count) {
        std::uint64_t appliedBefore = timeline_.applied();
        BeeperRun run = timeline_.take(first + done, count - done);
        if (timeline_.applied() != appliedBefore) {
            quiet_ = 0;
        }
        double hertz = pc98::beeperSoundingHz(run.counter);
        if (run.restarted) {
            wave_.set(false, hertz);
        }
        wave_.set(run.sounding, hertz);
        wave_.render(out + done, run.length);
        quiet_ = run.sounding ? 0 : quiet_ + run.length;
        done += run.length;
    }
}

std::int64_t RenderClock::next(std::int64_t nowSample, bool idle, int count) {
    std::int64_t target = nowSample - LatencySamples;
    if (!started_) {
        started_ = true;
        position_ = target;
    } else if (idle ? std::abs(position_ - target) > IdleDriftSamples
                    : position_ < target - MaxLagSamples) {
        position_ = target;
    }
    std::int64_t first = position_;
    position_ += count;
    return first;
}

}  // namespace sound
