// The controller's reply frame: any byte stream gives a result without reading past
// its end, and an accepted reply is exactly a start byte, its length, a success
// status and a matching CRC-8.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "com/ComFrame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    auto next = [&](uint8_t& byte) {
        if (at >= size)
            return false;
        byte = data[at++];
        return true;
    };
    std::vector<uint8_t> payload;
    uint8_t computed = 0, received = 0;
    const com::frame::ReplyError error = com::frame::read_reply(next, payload, computed, received);
    if (at > size)
        std::abort();
    if (error == com::frame::ReplyError::None) {
        if (payload.empty() || !com::frame::success_status(payload[0]) || computed != received)
            std::abort();
        if (com::frame::crc8(payload.data(), payload.size()) != received)
            std::abort();
        if (at < payload.size() + 3 || data[at - payload.size() - 2] != payload.size() ||
            data[at - payload.size() - 3] != com::frame::kStart)
            std::abort();
    }
    return 0;
}
