// Device sub-commands of the printer tool: usb list, serial PATH info|wipe, discover.
#include <cstdio>

#include "ComtoolDevices.h"

int main(int argc, char** argv)
{
    int rc = comtool::run_device_command(argc - 1, argv + 1);
    if (rc == -1) {
        fprintf(stderr, "usage: comtool_dev usb list | serial PATH info|wipe | discover\n");
        return 2;
    }
    return rc;
}
