/*
 * A fixed table of known USB printers, one row per vendor and product id pair with a maker and
 * model label, and a lookup that returns the row matching a given pair or nullptr when none
 * matches.
 */
#include "com/ComUsbTable.h"

namespace com {

// The two all-zero rows at the end mark where the search stops; get_dev_info returns at the first
// such row, so any row placed after one is never found.
const zq_device zq_device_list[kDeviceListSize] = {
    {"Tessor", "Tessor first printer family", kVidMakerOld, 0x0001},
    {"Tessor", "Tessor first printer family", kVidMaker, 0x0001},
    {"Tessor", "Tessor model 2", kVidMaker, 0x0002},
    {"Tessor", "Tessor model 3", kVidMaker, 0x0003},
    {"Tessor", "Tessor model 4", kVidMaker, 0x0004},
    {"Tessor", "Tessor model 5", kVidMaker, 0x0005},
    {"Tessor", "Tessor model 6", kVidMaker, 0x0006},
    {"Tessor", "Tessor model 7", kVidMaker, 0x0007},
    {"Tessor", "Tessor model 9", kVidMaker, 0x0009},
    {"Tessor", "Tessor model 10", kVidMaker, 0x000A},
    {"Tessor", "Tessor model 12", kVidMaker, 0x000C},
    {"Tessor", "Tessor model 17", kVidMaker, 0x0011},
    {"Tessor", "Tessor model 238", kVidMaker, 0x00EE},
    {"Tessor", "Tessor model 258", kVidMaker, 0x0102},
    {"Tessor", "Tessor model 231", kVidMaker, 0x00E7},
    {"Tessor", "Tessor model 14", kVidMaker, 0x000E},
    {"Outside brand", "Outside brand first printer", kVidOutside, 0x8889},
    {"Outside brand", "Outside brand second printer", kVidOutside, 0x888B},
    {"", "", 0, 0},
    {"", "", 0, 0},
};

const zq_device* get_dev_info(uint16_t vid, uint16_t pid)
{
    // Example: get_dev_info(kVidMaker, 0x0003) passes the first three rows and returns the address
    // of the "Tessor model 3" row.
    for (const zq_device& row : zq_device_list) {
        // Checked before the id match, so a query for vid 0 and pid 0 gets nullptr instead of a
        // pointer to a blank row.
        if (row.vid == 0 && row.pid == 0)
            return nullptr;
        if (row.vid == vid && row.pid == pid)
            return &row;
    }
    return nullptr;
}

} // namespace com
