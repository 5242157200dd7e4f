/*
 * Updates a reflected, table-driven CRC-32 eight bytes per step. Seven further tables are derived
 * once from the caller's 256-entry table, and crc32_update folds each eight-byte block through all
 * eight tables, then finishes the leftover bytes with the base table alone. The running value is
 * updated as passed in and returned without any inversion.
 */
#include <cstring>
#include <mutex>

#include "ComInternal.h"

namespace com {
namespace detail {

namespace {
// Slicing by eight: eight table look-ups per eight bytes instead of one per byte.
struct SliceTables {
    uint32_t t[8][256];
};

// The tables are filled once, by the first call, from that call's base; t[k][n] is t[0][n] carried
// through k further zero bytes.
const SliceTables& slice_tables(const uint32_t* base)
{
    static SliceTables tables;
    static std::once_flag once;
    std::call_once(once, [base] {
        memcpy(tables.t[0], base, sizeof tables.t[0]);
        for (int n = 0; n < 256; ++n)
            for (int k = 1; k < 8; ++k)
                tables.t[k][n] = (tables.t[k - 1][n] >> 8) ^ tables.t[0][tables.t[k - 1][n] & 0xff];
    });
    return tables;
}
} // namespace

uint32_t crc32_update(const uint32_t* table, uint32_t crc, const char* data, size_t n)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const SliceTables& s = slice_tables(table);
    while (n >= 8) {
        uint32_t lo, hi;
        memcpy(&lo, p, 4);
        memcpy(&hi, p + 4, 4);
        // XORing the CRC into the first four bytes feeds it in ahead of them. Byte i of the block
        // then has 7 - i bytes after it, so byte 0 uses t[7] and byte 7 uses t[0].
        lo ^= crc; // little-endian host
        crc = s.t[7][lo & 0xff] ^ s.t[6][(lo >> 8) & 0xff] ^ s.t[5][(lo >> 16) & 0xff] ^
              s.t[4][lo >> 24] ^ s.t[3][hi & 0xff] ^ s.t[2][(hi >> 8) & 0xff] ^
              s.t[1][(hi >> 16) & 0xff] ^ s.t[0][hi >> 24];
        p += 8;
        n -= 8;
    }
    // The 0 to 7 bytes left over go through the ordinary one-byte step.
    while (n--)
        crc = table[(crc ^ *p++) & 0xff] ^ (crc >> 8);
    return crc;
}

} // namespace detail
} // namespace com
