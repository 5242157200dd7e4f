// Printer replies: arbitrary bytes as the printer's answer to every query, the file
// list and the thumbnail, through an in-memory transport. Every operation ends with a
// known code, reads nothing past the input and hands back only sound results.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../com/tests/MemCom.h"

namespace {

void check_code(int rc)
{
    if (rc < 0 || rc > 17)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (int op = 0; op < 9; ++op) {
        MemCom m(input);
        m.peer_closed = true;
        int rc = 0;
        switch (op) {
        case 0: {
            std::string t, n, f, s, mac;
            float x, y, z;
            int tools;
            rc = m.get_machine_info(t, n, f, s, x, y, z, tools, mac, 1000);
            break;
        }
        case 1: {
            float v[6];
            rc = m.get_current_position(v[0], v[1], v[2], v[3], v[4], v[5], 1000);
            break;
        }
        case 2: {
            int i[8];
            std::string a, b, c;
            rc = m.get_machine_status(i[0], i[1], i[2], a, b, c, i[3], i[4], i[5], i[6], i[7],
                                      1000);
            break;
        }
        case 3: {
            int v[6];
            rc = m.get_temp(v[0], v[1], v[2], v[3], v[4], v[5], 1000);
            break;
        }
        case 4: {
            int v[4];
            rc = m.get_print_progress(v[0], v[1], v[2], v[3], 1000);
            break;
        }
        case 5: {
            float x, y;
            rc = m.get_machine_extrdist(x, y, 1000);
            break;
        }
        case 6: {
            int st;
            rc = m.get_projector_status(st, 1000);
            break;
        }
        case 7: {
            std::vector<std::string> names;
            rc = m.get_file_list(names, 1000);
            if (rc == 0 && names.empty())
                std::abort(); // an empty list is refused
            for (const std::string& name : names)
                if (name.size() >= 128)
                    std::abort();
            if (rc != 0 && !names.empty())
                std::abort(); // half a list never reaches the caller
            break;
        }
        case 8: {
            std::vector<unsigned char> image;
            rc = m.get_file_info("a.gx", image, 1000);
            // A length of 0 is the printer's "no picture": a success with an empty image.
            if (rc == 0 && image.size() > 16u * 1024 * 1024)
                std::abort();
            if (rc != 0 && !image.empty())
                std::abort(); // no half image with a failure
            break;
        }
        }
        check_code(rc);
        if (m.pos > m.input.size())
            std::abort();
    }
    return 0;
}
