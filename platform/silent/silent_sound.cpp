// A speaker that is never heard: for builds without a sound library.  The
// game keeps its timing, since delays are the clock's and not the speaker's.
#include "platform/host.h"

namespace host {

void startSound() {}
void beeperChange(bool, std::uint16_t, std::uint64_t) {}
void beeperDrain() {}

}  // namespace host
