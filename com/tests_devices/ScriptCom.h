// A transport over memory: records what is written, answers from a script.
#pragma once

#include <string>
#include <vector>

#include "com/Com.h"

// Memory-backed com::Com for tests. Writes are appended to `written` and reads are served from
// `input`. The file calls only record the extra string and return a scripted code. This lets the
// framing, reply parsing and firmware-update methods that ScriptCom inherits from com::Com run
// without a device.
class ScriptCom : public com::Com {
public:
    ScriptCom() : com::Com("", false) {}

    std::string written;
    std::string input;      // bytes the printer sends
    int write_fail = 0;     // code of a failing write, 0 for none
    // com_send_file returns this code unchanged, so a test can script a failed upload.
    int send_file_result = 0;
    std::string sent_extra;
    int clear_calls = 0;

    int connect(int, bool, bool) override { return 0; }
    int disconnect() override { return 0; }
    int get_com_stat() override { return 0; }
    // With write_fail set, nothing is recorded and done stays 0, so the caller sees a failed write
    // that sent no bytes.
    int com_write(const char* bytes, int count, int& done, int) override
    {
        done = 0;
        if (write_fail)
            return write_fail;
        written.append(bytes, static_cast<size_t>(count));
        done = count;
        return 0;
    }
    int com_readline(char* dst, int size, int& len, int timeout) override
    {
        return split_line("com_readline", dst, size, len, timeout);
    }
    int com_send_file(const std::string&, const std::string&, com::progress_fn, void*, int,
                      const std::string& extra, int) override
    {
        sent_extra = extra;
        return send_file_result;
    }
    int get_file_list(std::vector<std::string>& names, int) override
    {
        names.clear();
        return 0;
    }
    int get_file_info(const std::string&, std::vector<unsigned char>& image, int) override
    {
        image.clear();
        return 0;
    }
    // Takes up to count bytes off the front of input. For example, count 4 with "okay\r\n" returns
    // "okay" and leaves "\r\n". Empty input reads as a time-out instead of blocking.
    int com_read(char* buffer, int count, int& got, int) override
    {
        got = 0;
        if (input.empty())
            return com::COM_TIMEOUT;
        got = static_cast<int>(std::min<size_t>(static_cast<size_t>(count), input.size()));
        input.copy(buffer, static_cast<size_t>(got));
        input.erase(0, static_cast<size_t>(got));
        return 0;
    }
    // Counts calls so tests can see that a drain happened. Every call discards both the base
    // class's buffered bytes and the rest of the script, then reports COM_TIMEOUT.
    int com_clear_buffer(int) override
    {
        ++clear_calls;
        drop_buffered();
        input.clear();
        return com::COM_TIMEOUT;
    }

protected:
    // Feeds from the same `input` through com_read, so base-class reading that goes through
    // recv_some sees the scripted bytes.
    int recv_some(char* buf, int max, int& got, int) override
    {
        return com_read(buf, max, got, 0);
    }
};
