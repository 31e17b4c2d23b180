// SPDX-License-Identifier: MIT
#include "beeper_timeline.h"

#include <algorithm>

#include "platform/pc98/beeper.h"

namespace pc98 {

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

std::int64_t Playhead::next(std::int64_t now, bool silent, std::int64_t queued, std::span<const BeeperEvent> incoming,
                            int count) {
    const std::int64_t desired = now - lead_;
    // How far before a late change the playhead goes back: a buffer and a
    // margin to spare for the changes after it, which are likely to be as
    // late.
    const std::int64_t back = count + SafetySamples;
    if (!started_) {
        started_ = true;
        position_ = desired;
    }
    if (silent) {
        if (inTune_) {
            endTune();
        }
        if (queued == NoChange || queued >= desired) {
            position_ = desired;  // over silence, onto the clock
        } else {
            // The next tune is due already: it starts at once, late as a
            // whole, all its notes at their lengths.
            if (queued != lateStart_) {
                lateStart_ = queued;
                ++lateStarts_;
            }
            position_ = queued < position_ ? queued - back : std::max(position_, queued - back);
        }
    }
    if (!incoming.empty() && !inTune_) {
        inTune_ = true;
        tuneMargin_ = NoChange;
    }
    for (const BeeperEvent& event : incoming) {
        if (silent) {
            continue;  // a tune's first changes: due or not, the tune keeps its notes
        }
        // The changes that come while a tune sounds are the ones a short
        // lead puts at risk: their margins set the lead.
        std::int64_t margin = event.sample - position_;
        tuneMargin_ = std::min(tuneMargin_, margin);
        if (margin < 0) {
            // Its sample has gone by while a note sounded: render on from
            // before it, so that the change and everything after it keep
            // their places relative to one another.
            ++lateChanges_;
            position_ = event.sample - back;
        }
    }
    std::int64_t first = position_;
    position_ += count;
    return first;
}

void Playhead::endTune() {
    inTune_ = false;
    if (tuneMargin_ == NoChange) {
        return;  // the whole tune had come before it started
    }
    // Lateness comes in bursts (a busy machine stays busy for a while):
    // widen by twice what was missing, narrow by a small part of the room
    // a tune had to spare.
    if (tuneMargin_ < SafetySamples) {
        lead_ += 2 * (SafetySamples - tuneMargin_);
    } else if (tuneMargin_ > 2 * SafetySamples) {
        lead_ -= (tuneMargin_ - 2 * SafetySamples) / NarrowingShare;
    }
    lead_ = std::clamp(lead_, BaseLeadSamples, MaxLeadSamples);
}

}  // namespace pc98
