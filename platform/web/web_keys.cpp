// SPDX-License-Identifier: MIT
#include "platform/web/web_keys.h"

#include "platform/pc98/jis_keys.h"

namespace web {

pc98::DesktopKey mainKey(std::uint8_t placeCharacter, std::uint8_t keycap, std::uint8_t state) {
    std::uint8_t place = 0;
    if (placeCharacter != 0) {
        pc98::JisKey key = pc98::jisKeyOf(placeCharacter);
        if (!key.found) return {};
        place = key.scan;
    }
    return pc98::desktopKeyOf(place, keycap, state);
}

}  // namespace web
