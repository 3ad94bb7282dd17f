/*
 * Turns a channel number into a reference to that channel's field, so that a caller can read or
 * write it in place. The three accessors share one shape: any n other than 1 to 3, 0 included,
 * reaches channel 4.
 */
#include "startup/location.h"

namespace tellaris {

std::int16_t& Location::channelCor(int n) {
    switch (n) {
        case 1: return CHANNELCOR1;
        case 2: return CHANNELCOR2;
        case 3: return CHANNELCOR3;
        default: return CHANNELCOR4;
    }
}

std::uint8_t& Location::channelType(int n) {
    switch (n) {
        case 1: return CHANNELTYPE1;
        case 2: return CHANNELTYPE2;
        case 3: return CHANNELTYPE3;
        default: return CHANNELTYPE4;
    }
}

std::uint8_t& Location::watchColumn(int n) {
    switch (n) {
        case 1: return COLUMN1;
        case 2: return COLUMN2;
        case 3: return COLUMN3;
        default: return COLUMN4;
    }
}

}  // namespace tellaris
