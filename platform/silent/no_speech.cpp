// No speech server: the game then shows its hidden words.
#include "platform/host.h"

namespace host {

bool speechAvailable() { return false; }
void speechSay(const char*) {}

}  // namespace host
