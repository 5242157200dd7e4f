// comtool's device sub-commands: "usb list", "serial PATH info|wipe", "discover".
#include "ComtoolDevices.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "com/ComFact.h"
#include "com/ComSerial.h"

namespace comtool {

namespace {

// Prints each USB device found plus the library's return code and count; the exit code is 0 only
// when that return code is 0, even if devices were printed.
int usb_list()
{
    std::vector<com::usb_dev> devs;
    int rc = com::ComFact().list_dev(devs);
    for (const com::usb_dev& d : devs)
        printf("%03u:%03u %04x:%04x serial \"%s\" manufacturer \"%s\" product \"%s\"\n", d.bus,
               d.address, d.vid, d.pid, d.serial, d.manufacturer, d.product);
    printf("usb listing: %d, %zu printer(s)\n", rc, devs.size());
    return rc == 0 ? 0 : 1;
}

// Works like usb_list but uses the wifi_dev overload of list_dev, for printers found on the
// network.
int discover()
{
    std::vector<com::wifi_dev> devs;
    int rc = com::ComFact().list_dev(devs);
    for (const com::wifi_dev& d : devs)
        printf("%s:%u name \"%s\" pid %u occupied %u\n", d.ip, d.port, d.name, d.pid, d.occupied);
    printf("network listing: %d, %zu printer(s)\n", rc, devs.size());
    return rc == 0 ? 0 : 1;
}

int serial(const std::string& path, const std::string& action)
{
    com::serial_dev dev;
    // dev.path is a fixed array that must also hold the terminating zero, so a path of sizeof
    // dev.path characters or more is refused.
    if (path.size() >= sizeof dev.path) {
        fprintf(stderr, "serial path longer than %zu characters\n", sizeof dev.path - 1);
        return 1;
    }
    // Copies size + 1 bytes so the terminator comes along.
    memcpy(dev.path, path.c_str(), path.size() + 1);
    std::unique_ptr<com::Com> port(com::ComFact().create_com(dev, "", false));
    if (action == "wipe") {
        // Each action connects with its own flags and a 3000 timeout, then disconnects before its
        // result is checked, so the port is released on failure too.
        int rc = port->connect(3000, false, false);
        if (rc != 0) {
            fprintf(stderr, "connect: %d\n", rc);
            return 1;
        }
        rc = port->clear_firmware_parameters();
        port->disconnect();
        printf("wipe: %s\n", rc == 0 ? "done" : "failed");
        return rc == 0 ? 0 : 1;
    }
    if (action == "info") {
        int rc = port->connect(3000, true, false);
        if (rc != 0) {
            fprintf(stderr, "connect: %d\n", rc);
            return 1;
        }
        std::string type, name, firmware, sn, mac;
        float x = 0, y = 0, z = 0;
        int tools = 0;
        rc = port->get_machine_info(type, name, firmware, sn, x, y, z, tools, mac, 3000);
        port->disconnect();
        if (rc != 0) {
            fprintf(stderr, "info: %d\n", rc);
            return 1;
        }
        printf("type: %s\nname: %s\nfirmware: %s\nserial: %s\nvolume: %g x %g x %g\ntools: %d\n",
               type.c_str(), name.c_str(), firmware.c_str(), sn.c_str(), x, y, z, tools);
        return 0;
    }
    // An unknown action exits with 2, like a usage error.
    fprintf(stderr, "unknown serial action: %s\n", action.c_str());
    return 2;
}

} // namespace

// argv[0] names the sub-command. -1 tells the caller that nothing matched, so it can try its own
// commands. serial needs both a path and an action.
int run_device_command(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[0]) == "usb" && std::string(argv[1]) == "list")
        return usb_list();
    if (argc >= 1 && std::string(argv[0]) == "discover")
        return discover();
    if (argc >= 3 && std::string(argv[0]) == "serial")
        return serial(argv[1], argv[2]);
    return -1;
}

} // namespace comtool
