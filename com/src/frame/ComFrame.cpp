/*
 * Builds and parses the framed request and reply protocol behind the EEPROM commands, and runs the
 * text exchange that ends a firmware upload. build_request lays out a start byte, a length, the
 * command, an optional little-endian address and optional data, then a CRC over everything after
 * the length byte. read_reply skips to the start byte, reads length bytes of payload, then checks
 * the CRC and the status byte. Com's send_command and parse_response join these to the transport's
 * com_write and com_read, reading the reply one byte at a time with kFrameTimeout. The EEPROM
 * helpers always read a request's reply before they send the next request.
 */
#include "com/ComFrame.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "com/Com.h"

namespace com {
namespace frame {

// Works bit by bit, least significant bit first, with the feedback value 0x8C. The crc argument
// seeds the value, so a caller can continue a running CRC over several buffers.
uint8_t crc8(const uint8_t* data, size_t count, uint8_t crc)
{
    for (size_t i = 0; i < count; ++i) {
        uint8_t byte = data[i];
        for (int bit = 0; bit < 8; ++bit) {
            bool mix = ((crc ^ byte) & 1) != 0;
            crc = static_cast<uint8_t>(crc >> 1);
            if (mix)
                crc ^= 0x8C;
            byte = static_cast<uint8_t>(byte >> 1);
        }
    }
    return crc;
}

// A negative address sends no address bytes, and a null data pointer or a count of zero or less
// sends no data. Example: address 0x0120 with one data byte gives 4+2+1 = 7 bytes: start, length
// 4, command, 0x20, 0x01, data, CRC. When size is over kMaxFrame it returns false and frame is
// left untouched.
bool build_request(uint8_t command, int address, const uint8_t* data, int count,
                   std::vector<uint8_t>& frame)
{
    const bool with_address = address >= 0;
    const bool with_data = data != nullptr && count > 0;
    const size_t size = 4 + (with_address ? 2 : 0) + (with_data ? static_cast<size_t>(count) : 0);
    // A one-byte length cannot describe more; a longer frame would wrap it.
    if (size > static_cast<size_t>(kMaxFrame))
        return false;
    frame.clear();
    frame.reserve(size);
    frame.push_back(kStart);
    frame.push_back(0);
    frame.push_back(command);
    if (with_address) {
        frame.push_back(static_cast<uint8_t>(address & 0xff));
        frame.push_back(static_cast<uint8_t>((address >> 8) & 0xff));
    }
    if (with_data)
        frame.insert(frame.end(), data, data + count);
    // Filled in last so that it counts the command, address and data bytes. It leaves out the
    // start byte, the length byte itself and the CRC.
    frame[1] = static_cast<uint8_t>(frame.size() - 2);
    frame.push_back(crc8(frame.data() + 2, frame.size() - 2));
    return true;
}

bool success_status(uint8_t status)
{
    return status == 0x01 || status == 0x06 || status == 0x81 || status == 0x86;
}

// Any bytes before the start byte are thrown away. computed and received are set before every CRC
// or later error, so a caller can report both values. The CRC is checked before the length, so
// payload[0] is read only when at least one payload byte arrived.
ReplyError read_reply(const std::function<bool(uint8_t&)>& next, std::vector<uint8_t>& payload,
                      uint8_t& computed, uint8_t& received)
{
    payload.clear();
    computed = 0;
    received = 0;
    uint8_t byte = 0;
    do {
        if (!next(byte))
            return ReplyError::Read;
    } while (byte != kStart);
    uint8_t length = 0;
    if (!next(length))
        return ReplyError::Read;
    for (int i = 0; i < length; ++i) {
        if (!next(byte))
            return ReplyError::Read;
        payload.push_back(byte);
    }
    computed = crc8(payload.data(), payload.size());
    if (!next(received))
        return ReplyError::Read;
    if (computed != received)
        return ReplyError::Crc;
    if (length == 0)
        return ReplyError::Length;
    return success_status(payload[0]) ? ReplyError::None : ReplyError::Status;
}

} // namespace frame

namespace {
constexpr int kFrameTimeout = 1000;

// Reads one reply; the payload (status first) when the caller wants the data.
int read_response(Com& com, std::vector<uint8_t>& payload)
{
    uint8_t computed = 0, received = 0;
    // Each byte is its own com_read, so a device that goes quiet ends the reply with
    // ReplyError::Read once one kFrameTimeout passes without a byte.
    auto next = [&com](uint8_t& byte) {
        char c = 0;
        int got = 0;
        if (com.com_read(&c, 1, got, kFrameTimeout) != COM_SUCCESS || got != 1)
            return false;
        byte = static_cast<uint8_t>(c);
        return true;
    };
    // Every error becomes -1; only the CRC, length and status errors are logged.
    switch (frame::read_reply(next, payload, computed, received)) {
    case frame::ReplyError::None:
        return 0;
    case frame::ReplyError::Read:
        return -1;
    case frame::ReplyError::Crc:
        fprintf(stderr, "response CRC error: %c != %c\n", computed, received);
        return -1;
    case frame::ReplyError::Length:
        fprintf(stderr, "payloadlength error: %d\n", 0);
        return -1;
    case frame::ReplyError::Status:
        fprintf(stderr, "return value: 0x%x\n", payload[0]);
        return -1;
    }
    return -1;
}
} // namespace

// Returns -1 when the frame would be too long or the write fails. It never reads the reply; that
// is left to parse_response or read_response.
int Com::send_command(unsigned char command, int address, const unsigned char* data, int count)
{
    std::vector<uint8_t> bytes;
    if (!frame::build_request(command, address, data, count, bytes))
        return -1;
    int written = 0;
    int rc = com_write(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                       written, kFrameTimeout);
    if (rc != COM_SUCCESS) {
        fprintf(stderr, "write com failed: %d\n", rc);
        return -1;
    }
    return 0;
}

int Com::parse_response()
{
    std::vector<uint8_t> payload;
    return read_response(*this, payload);
}

// Returns 1 when the request cannot be sent, otherwise the 0 or -1 from parse_response.
int Com::send_init()
{
    if (send_command(frame::kInit, -1, nullptr, 0) != 0)
        return 1;
    return parse_response();
}

int Com::read_eeprom(int address, unsigned char* buffer, int count)
{
    // The count travels as one data byte; the reply carries the status, then the bytes.
    if (buffer == nullptr || count < 1 || count > 250)
        return -1;
    unsigned char n = static_cast<unsigned char>(count);
    if (send_command(frame::kReadEeprom, address, &n, 1) != 0)
        return 1;
    std::vector<uint8_t> payload;
    int rc = read_response(*this, payload);
    if (rc == 0) {
        // Skips the status byte and copies at most count bytes, fewer if the reply is shorter.
        // buffer is left untouched when rc is not 0.
        size_t have = payload.size() - 1;
        size_t take = have < static_cast<size_t>(count) ? have : static_cast<size_t>(count);
        std::copy(payload.begin() + 1, payload.begin() + 1 + static_cast<long>(take), buffer);
    }
    return rc;
}

int Com::write_eeprom(int address, const unsigned char* data, int count)
{
    if (send_command(frame::kWriteEeprom, address, data, count) != 0)
        return 1;
    return parse_response();
}

// Fills the EEPROM with 16-byte blocks of 0xFF, from address 0 up to kEepromSize. Each block gets
// up to four tries, and the first block that still fails returns 1. Pending input is thrown away
// first, so an old reply is not taken as the first block's reply.
int Com::clear_firmware_parameters()
{
    com_clear_buffer(1000);
    unsigned char block[16];
    std::fill(block, block + sizeof block, 0xFF);
    for (int address = 0; address < frame::kEepromSize; address += 16) {
        logf("clear from 0x%x to 0x%x\n", address, address + 16);
        bool done = false;
        for (int attempt = 0; attempt < 4 && !done; ++attempt)
            done = send_command(frame::kWriteEeprom, address, block, 16) == 0 &&
                   parse_response() == 0;
        if (!done)
            return 1;
    }
    return 0;
}

// Uploads the file with progress capped at 99 percent, then sends the text command and needs three
// exact reply lines in order. Progress reports 100 only after all three lines match. Any
// mismatched line throws away pending input and returns COM_CMD_FAILURE.
int Com::update_firmware(const std::string& source, const std::string& destination,
                         progress_fn progress, void* user, const std::string& extra, int timeout)
{
    int rc = com_send_file(source, destination, progress, user, 99, extra, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    static const char cmd[] = "~M600\r\n";
    int written = 0;
    rc = com_write(cmd, static_cast<int>(sizeof cmd - 1), written, timeout);
    if (rc != COM_SUCCESS)
        return rc;
    static const char* const expected[] = {"CMD M600 Received.", "succeed", "ok"};
    for (const char* want : expected) {
        std::string line;
        rc = read_line(line, timeout);
        if (rc != COM_SUCCESS)
            return rc;
        if (line != want) {
            com_clear_buffer(1000);
            return COM_CMD_FAILURE;
        }
    }
    if (progress)
        progress(100, 0.0f, user);
    return COM_SUCCESS;
}

} // namespace com
