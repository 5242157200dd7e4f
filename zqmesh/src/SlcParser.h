#ifndef ZQMESH_SLCPARSER_H
#define ZQMESH_SLCPARSER_H

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "SlcData.h"
#include "base/Matrix4.h"
#include "base/Progress.h"
#include "base/Vector.h"

namespace zqmesh {

// Reads and writes SLC 2.0 contour-slice files. Stateless: every operation works on the
// stream and data it is given.
class SlcParser {
public:
    // 0 success, -1 cannot open / file ends early / a count runs past the end of the file,
    // -2 bad header, -3 sample table size not 1, -4 a boundary with gaps.
    // On any failure `data` is left exactly as it was.
    static int loadSlc(slc_data_t& data, const std::string& path, ProgressCallback progress,
                       void* userData);
    // Writes `data` placed by `m`, always in millimetres. 0 success, -1 when the file cannot
    // be opened, written or closed.
    static int saveSlc(const std::string& path, const slc_data_t& data, const Matrix4& m,
                       ProgressCallback progress, void* userData);

    // False for a bad header; a stream that ends inside the header is left in the fail state.
    static bool readHeader(std::fstream& stream, bool& isMM);
    // False unless the table size is 1; a short read leaves the stream in the fail state.
    static bool readSampleTable(std::fstream& stream, float& minZ, float& layerThickness);
    // Reads one layer record; `bytesLeft` is the unread size of the file and shrinks with every
    // byte read. A boundary with gaps returns false with a good stream; a record whose counts
    // need more bytes than are left returns false with the stream in the fail state, before
    // anything is allocated for it. Contours without vertices are dropped.
    static bool readLayer(std::fstream& stream, std::vector<std::vector<Vector2>>& contours,
                          bool isMM, bool& end, std::uint64_t& bytesLeft);

    static void writeHeader(std::fstream& stream, bool mm);
    static void writeSampleTable(std::fstream& stream, float minZ, float layerThickness);
    static void writeLayer(std::fstream& stream, const std::vector<std::vector<Vector2>>& contours,
                           float z, const Matrix4& m);
};

} // namespace zqmesh

#endif
