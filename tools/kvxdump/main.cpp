// kvxdump file.kvx
// Prints the file's version; for current (4400) files every section and
// record as "<name> offset=<bytes> length=<bytes>" with its main fields.
// Exit code 0 for a readable file, 1 for a damaged one, one that is no project file or no
// regular file, 2 for a usage error.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "GraphTypes.h"
#include "KvxStream.h"
#include "ProjectManagerImpl.h"

using graph::KvxReader;

namespace {

// Prints one "<name> offset=.. length=.." line and adds a space and the fields only when fields is
// not empty.
void line(const char* name, int64_t offset, int64_t length, const std::string& fields)
{
    std::printf("%s offset=%lld length=%lld%s%s\n", name, static_cast<long long>(offset),
                static_cast<long long>(length), fields.empty() ? "" : " ", fields.c_str());
}

std::string num(const char* key, long long v) { return std::string(key) + "=" + std::to_string(v); }

void dumpSupports(KvxReader& in, int32_t count, int model)
{
    // 118 is the least a support can take: 1 + 1 + 4 + 16 + 4 + 4 + 64 = 94 bytes of fixed fields,
    // plus the two 12-byte points it must have.
    in.requireFits(count, 118, "support");
    for (int32_t s = 0; s < count; ++s) {
        const int64_t start = in.pos();
        const int top = in.u8(), bottom = in.u8();
        const uint32_t type = in.u32();
        in.skip(16);
        const int32_t parent = in.i32();
        const int32_t points = in.i32();
        // The check runs right after the count is read, so the offset that main reports lies just
        // past the points field.
        if (points < 2)
            throw graph::KvxFormatError("support of fewer than two points");
        in.skip(64);
        in.requireFits(points, 12, "point");
        // The count is widened to 64 bits before multiplying, so a large point count cannot
        // overflow int.
        in.skip(12 * static_cast<int64_t>(points));
        // Names carry the model and support index; for example, "support[0.2]" is the third
        // support of model 0.
        const std::string name = "support[" + std::to_string(model) + "." + std::to_string(s) + "]";
        line(name.c_str(), start, in.pos() - start,
             num("type", type) + " " + num("top", top) + " " + num("bottom", bottom) + " " +
                 num("parent", parent) + " " + num("points", points));
    }
}

// Reads the 4400 layout in file order: thumbnail sizes, thumbnails, project info, model data,
// binds, then models, each followed by its supports. Each record's length is the reader's position
// after it minus its start.
void dump4400(KvxReader& in)
{
    int64_t start = in.pos();
    const int32_t thumb0 = in.i32(), thumb1 = in.i32();
    // The header line covers the 64 header bytes plus the two 4-byte sizes, 72 in all, so it is
    // printed with a fixed offset of 0 and a length of 72.
    line("header", 0, 72, num("thumbnail0", thumb0) + " " + num("thumbnail1", thumb1));
    const int32_t sizes[2] = {thumb0, thumb1};
    for (int t = 0; t < 2; ++t) {
        // A zero size marks that thumbnail as absent, and it gets no line.
        if (sizes[t] == 0)
            continue;
        in.requireFits(sizes[t], 1, "thumbnail");
        start = in.pos();
        in.skip(sizes[t]);
        line(t == 0 ? "thumbnail0" : "thumbnail1", start, sizes[t], "");
    }
    start = in.pos();
    graph::ProjectInfo info;
    // ProjectInfo is read as raw bytes in one block; its line always shows a length of 66.
    in.read(&info, sizeof(info));
    line("project-info", start, 66,
         num("data", info.dataCount) + " " + num("models", info.modelCount) + " " + num("binds", info.bindCount) +
             " " + num("frame", info.frameMode));
    in.requireFits(info.dataCount, 24, "model data");
    for (uint32_t i = 0; i < info.dataCount; ++i) {
        start = in.pos();
        const int32_t type = in.i32();
        const std::string name = in.name();
        std::string fields = num("type", type) + " name=\"" + name + "\"";
        // Type 0 holds 12-byte vertices and 4-byte indices. Type 1 holds layers of contours of
        // 8-byte points, each count read through count with its element size. Any other type stops
        // the dump as damaged.
        if (type == 0) {
            const int32_t v = in.i32(), ix = in.i32(), error = in.i32();
            in.requireFits(v, 12, "vertex");
            in.skip(12 * static_cast<int64_t>(v));
            in.requireFits(ix, 4, "index");
            in.skip(4 * static_cast<int64_t>(ix));
            fields += " " + num("vertices", v) + " " + num("indices", ix) + " " + num("error", error);
        } else if (type == 1) {
            const int32_t layers = in.count(4, "layer");
            in.skip(12);
            for (int32_t l = 0; l < layers; ++l) {
                const int32_t contours = in.count(4, "contour");
                for (int32_t c = 0; c < contours; ++c)
                    in.skip(8 * static_cast<int64_t>(in.count(8, "point")));
            }
            fields += " " + num("layers", layers);
        } else {
            throw graph::KvxFormatError("unknown model data type");
        }
        line(("model-data[" + std::to_string(i) + "]").c_str(), start, in.pos() - start, fields);
    }
    in.requireFits(info.bindCount, 8, "bind");
    for (uint32_t i = 0; i < info.bindCount; ++i) {
        start = in.pos();
        const int32_t sequence = in.i32();
        const std::string name = in.name();
        line(("bind[" + std::to_string(i) + "]").c_str(), start, in.pos() - start,
             num("sequence", sequence) + " name=\"" + name + "\"");
    }
    // Six 4-byte fields and 64 skipped bytes make 88 of the 92 bytes checked per model. Each
    // model's supports count is passed on to dumpSupports.
    in.requireFits(info.modelCount, 92, "model");
    for (uint32_t i = 0; i < info.modelCount; ++i) {
        start = in.pos();
        const int32_t kind = in.i32(), sequence = in.i32(), data = in.i32(), extruder = in.i32();
        const int32_t supports = in.i32(), bind = in.i32();
        in.skip(64);
        const std::string name = in.name();
        line(("model[" + std::to_string(i) + "]").c_str(), start, in.pos() - start,
             num("kind", kind) + " " + num("sequence", sequence) + " " + num("data", data) + " " +
                 num("extruder", extruder) + " " + num("supports", supports) + " " + num("bind", bind) +
                 " name=\"" + name + "\"");
        dumpSupports(in, supports, static_cast<int>(i));
    }
    // Bytes left after the last model are reported but not treated as damage, so the exit code
    // stays 0.
    if (in.remaining() != 0)
        std::printf("trailing bytes offset=%lld length=%lld\n", static_cast<long long>(in.pos()),
                    static_cast<long long>(in.remaining()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s file.kvx\n", argv[0]);
        return 2;
    }
    // Only a regular file: a folder would read as a file of absurd size and a FIFO would
    // block the open.
    std::ifstream file;
    struct stat info;
    // stat must succeed and report a regular file before open is tried; otherwise the stream stays
    // closed and the tool reports that it cannot open the file.
    if (::stat(argv[1], &info) == 0 && S_ISREG(info.st_mode))
        file.open(argv[1], std::ios::binary);
    if (!file.is_open()) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const int64_t size = graph::ProjectManagerImpl::getFileSize(file);
    KvxReader in(file, size);
    try {
        char header[64];
        // The header is read inside the try, so a format error raised here is also reported with
        // its offset.
        in.read(header, 64);
        graph::ProjectManagerImpl manager;
        manager.getVersionNum(header);
        // A fileVersion of 0 means getVersionNum recognized no version; that gives exit 1 with a
        // message on standard output.
        if (manager.fileVersion() == 0) {
            std::printf("%s is not a project file (no known version in its header)\n", argv[1]);
            return 1;
        }
        std::printf("version %d\n", manager.fileVersion());
        // Only 4400 files get their sections listed; any other known version prints just its
        // version line and exits 0.
        if (manager.fileVersion() == graph::PROJECT_FILE_VERSION_440)
            dump4400(in);
    } catch (const graph::KvxFormatError& e) {
        // pos is where the reader stood when the error was thrown, and that is the offset the
        // message gives.
        std::printf("damaged at offset %lld: %s\n", static_cast<long long>(in.pos()), e.what());
        return 1;
    }
    return 0;
}
