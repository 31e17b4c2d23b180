// SPDX-License-Identifier: MIT
// A folder no rule covers.
#include <cstdint>
