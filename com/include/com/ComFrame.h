// The controller's binary frames: 0xD5, length, command [address] [data], CRC-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace com {
namespace frame {

constexpr uint8_t kStart = 0xD5;
constexpr int kMaxFrame = 256;
constexpr uint8_t kInit = 1;
constexpr uint8_t kReadEeprom = 12;
constexpr uint8_t kWriteEeprom = 13;
constexpr int kEepromSize = 512;

// Dallas/Maxim CRC-8 (reflected 0x8C, start 0, no final XOR), continuing from crc.
uint8_t crc8(const uint8_t* data, size_t count, uint8_t crc = 0);

// The request frame; false (frame untouched) when it would pass 256 bytes.
bool build_request(uint8_t command, int address, const uint8_t* data, int count,
                   std::vector<uint8_t>& frame);

// True for the reply statuses that mean success.
bool success_status(uint8_t status);

enum class ReplyError { None, Read, Crc, Length, Status };

// Reads one reply frame through next (false: the read failed), skipping bytes up to
// the start byte. payload gets the L payload bytes; crcs the computed and received CRC.
ReplyError read_reply(const std::function<bool(uint8_t&)>& next, std::vector<uint8_t>& payload,
                      uint8_t& computed, uint8_t& received);

} // namespace frame
} // namespace com
