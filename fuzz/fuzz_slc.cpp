// SLC reader: any input must fail cleanly or load; whatever loads must save and load back
// to the same amount of data (coordinates are not compared: the placement maps inf to NaN).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzFile.h"
#include "SlcParser.h"

namespace {
void ignoreProgress(int, void*) {}

// Layer and vertex totals: a negative thickness turns the stack over on saving, so the
// order of the layers may change but never their number or content size.
bool sameShape(const zqmesh::slc_data_t& a, const zqmesh::slc_data_t& b)
{
    auto vertices = [](const zqmesh::slc_data_t& d) {
        size_t n = 0;
        for (const auto& layer : d.layers)
            for (const auto& contour : layer) n += contour.size();
        return n;
    };
    return a.layers.size() == b.layers.size() && vertices(a) == vertices(b);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzzWriteTemp(data, size, "slc");
    if (path.empty()) return 0;

    zqmesh::slc_data_t slc;
    if (zqmesh::SlcParser::loadSlc(slc, path, &ignoreProgress, nullptr) != 0) return 0;

    const std::string copy = path + ".copy.slc";
    if (zqmesh::SlcParser::saveSlc(copy, slc, zqmesh::Matrix4::identity, &ignoreProgress,
                                   nullptr) != 0)
        std::abort();
    zqmesh::slc_data_t back;
    if (zqmesh::SlcParser::loadSlc(back, copy, nullptr, nullptr) != 0 ||
        !sameShape(slc, back))
        std::abort();
    std::remove(copy.c_str());
    return 0;
}
