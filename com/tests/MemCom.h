// An in-memory transport: replies come from a byte string, writes are collected.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "com/Com.h"

class MemCom : public com::Com {
public:
    explicit MemCom(std::string replies = std::string(), std::string log_folder = std::string(),
                    bool log = false)
        : Com(std::move(log_folder), log), input(std::move(replies))
    {
    }

    std::string input;       // what the printer sends, in order
    size_t pos = 0;          // next unread byte of input
    size_t chunk = 0;        // bytes per transport read; 0: all that is left
    bool peer_closed = false;// past the end of input: closed (1) rather than silent (9)
    std::string written;     // every byte written
    int reads = 0;           // transport reads made

    // Unconsumed bytes: the untouched tail of input plus whatever the base class already holds in
    // its buffer.
    size_t unread() const { return input.size() - pos + buffered(); }

    int connect(int, bool, bool) override { return 0; }
    int disconnect() override { return 0; }
    int get_com_stat() override { return 0; }
    // Never fails and reports every byte as sent; written keeps them for byte-exact checks.
    int com_write(const char* bytes, int count, int& n, int) override
    {
        written.append(bytes, static_cast<size_t>(count));
        n = count;
        return 0;
    }
    int com_readline(char* dst, int size, int& len, int timeout) override
    {
        return split_line("com_readline", dst, size, len, timeout);
    }
    int com_send_file(const std::string&, const std::string&, com::progress_fn, void*, int,
                      const std::string&, int) override
    {
        return 0;
    }
    int get_file_list(std::vector<std::string>& names, int timeout) override
    {
        return file_list_exchange(names, timeout);
    }
    int get_file_info(const std::string& name, std::vector<unsigned char>& image,
                      int timeout) override
    {
        return file_info_exchange(name, image, timeout);
    }
    // Serves bytes the base class already buffered first, then copies straight from input; returns
    // 0 only when all count bytes came. Example: input "abcd", nothing buffered, count 6: got is 4
    // and the result is 9, or 1 when peer_closed is set.
    int com_read(char* buffer, int count, int& got, int) override
    {
        got = take_buffered(buffer, count);
        size_t n = std::min(input.size() - pos, static_cast<size_t>(count - got));
        memcpy(buffer + got, input.data() + pos, n);
        pos += n;
        got += static_cast<int>(n);
        return got == count ? 0 : (peer_closed ? 1 : 9);
    }
    // Empties the base buffer and skips at most 4096 unread input bytes per call. Example: 5000
    // unread bytes take two calls (4096, then 904), and a third returns 9.
    int com_clear_buffer(int) override
    {
        drop_buffered();
        if (pos >= input.size())
            return 9;
        pos += std::min<size_t>(4096, input.size() - pos);
        return 0;
    }

protected:
    // Each successful call counts as one transport read in reads; tests use that count to see how
    // often the line splitting reaches the transport.
    int recv_some(char* buf, int max, int& got, int) override
    {
        got = 0;
        // An exhausted input returns at once and does not count as a read.
        if (pos >= input.size())
            return peer_closed ? 1 : 9;
        size_t n = std::min(input.size() - pos, static_cast<size_t>(max));
        // chunk caps each read, so a test can deliver a reply one byte at a time.
        if (chunk > 0)
            n = std::min(n, chunk);
        memcpy(buf, input.data() + pos, n);
        pos += n;
        got = static_cast<int>(n);
        ++reads;
        return 0;
    }
};
