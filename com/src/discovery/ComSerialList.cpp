// The serial listing and the serial transport's factory branch.
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <mutex>

#include "com/ComFact.h"
#include "com/ComSerial.h"
#include "com/testing/DeviceSeams.h"

namespace com {

namespace {
// Guards the folder and prefixes, which set_serial_listing replaces and list_dev copies before it
// scans.
std::mutex g_serial_mutex;
std::string g_serial_folder = "/dev";
// Linux names of USB modem and USB serial adapters.
std::vector<std::string> g_serial_prefixes = {"ttyACM", "ttyUSB"};
} // namespace

namespace testing {
// An empty folder restores /dev, and an empty prefix list restores the two tty prefixes.
void set_serial_listing(const std::string& folder, const std::vector<std::string>& prefixes)
{
    std::lock_guard<std::mutex> lock(g_serial_mutex);
    g_serial_folder = folder.empty() ? "/dev" : folder;
    g_serial_prefixes = prefixes.empty() ? std::vector<std::string>{"ttyACM", "ttyUSB"} : prefixes;
}
} // namespace testing

// Lists the character devices in the folder whose names start with any prefix, in readdir order.
// Returns 1 only when the folder cannot be opened; otherwise it returns 0, and devs may be empty.
int ComFact::list_dev(std::vector<serial_dev>& devs)
{
    devs.clear();
    std::string folder;
    std::vector<std::string> prefixes;
    {
        std::lock_guard<std::mutex> lock(g_serial_mutex);
        folder = g_serial_folder;
        prefixes = g_serial_prefixes;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 1;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        bool match = false;
        // Compares only the first prefix.size() characters, so ttyUSB0 and ttyUSB12 both match
        // ttyUSB.
        for (const std::string& prefix : prefixes)
            match = match || name.compare(0, prefix.size(), prefix) == 0;
        if (!match)
            continue;
        const std::string path = folder + "/" + name;
        serial_dev dev;
        // A path that does not fit the record would be cut into another port's name.
        if (path.size() >= sizeof dev.path)
            continue;
        struct stat st;
        // stat follows symbolic links, so a link that points at a character device is kept.
        if (::stat(path.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
            continue;
        memcpy(dev.path, path.c_str(), path.size() + 1);
        devs.push_back(dev);
    }
    closedir(dir);
    return 0;
}

Com* ComFact::create_com(const serial_dev& dev, std::string log_folder, bool log)
{
    // The path is read only up to the record's size, so the string stays bounded even without a
    // NUL. The caller owns the returned object.
    return new ComSerial(std::string(dev.path, strnlen(dev.path, sizeof dev.path)),
                         std::move(log_folder), log);
}

} // namespace com
