#include "beeper_timeline.h"

#include <algorithm>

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

bool BeeperTimeline::soundsAtEnd() const {
    return count_ == 0 ? sounding_ : queue_[(head_ + count_ - 1) % Capacity].sounding;
}

std::int64_t BeeperTimeline::lastChangeSample() const {
    return count_ == 0 ? INT64_MIN : queue_[(head_ + count_ - 1) % Capacity].sample;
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

std::int64_t Playhead::next(std::int64_t now, bool idle, std::span<const BeeperEvent> incoming, int count) {
    if (idle) {
        // Nothing sounds and nothing waits, so the playhead may move freely:
        // back onto the clock, the lead behind it.
        if (inTune_) {
            endTune();
        }
        position_ = now - lead_;
        started_ = true;
    } else if (!started_) {
        started_ = true;
        position_ = now - lead_;
    }
    for (const BeeperEvent& event : incoming) {
        std::int64_t margin = event.sample - position_;
        if (!inTune_) {
            inTune_ = true;
            tuneMargin_ = margin;
        }
        tuneMargin_ = std::min(tuneMargin_, margin);
        if (margin < 0) {
            // Its sample has gone by: render on from that sample, so that
            // the change and everything after it keep their places relative
            // to one another, with a buffer and a margin to spare for the
            // changes after it, which are likely to be as late.
            if (idle) {
                ++lateStarts_;
            } else {
                ++lateChanges_;
            }
            position_ = event.sample - count - SafetySamples;
        }
        idle = false;
    }
    std::int64_t first = position_;
    position_ += count;
    return first;
}

void Playhead::endTune() {
    inTune_ = false;
    if (tuneMargin_ < SafetySamples) {
        lead_ += SafetySamples - tuneMargin_;
    } else if (tuneMargin_ > 2 * SafetySamples) {
        lead_ -= (tuneMargin_ - 2 * SafetySamples) / 4;
    }
    lead_ = std::clamp(lead_, BaseLeadSamples, MaxLeadSamples);
}

}  // namespace sound
