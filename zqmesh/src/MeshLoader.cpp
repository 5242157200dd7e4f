/*
 * Picks a reader or writer from a path's lower-cased extension and hands it the model, the
 * progress callback and the caller's user data. Loads build the result themselves and return it
 * only when the parser reports 0; any other result gives null. Mesh loads also refresh the
 * bounding box. Saves go through replaceWith, whose callback receives the file name the parser
 * actually writes. Slice files take their own pair of calls, with one transform instead of one per
 * mesh.
 */
#include "MeshLoader.h"

#include <cassert>
#include <cstdio>

#include "MeshUtils.h"
#include "ReplaceFile.h"
#include "ObjParser.h"
#include "STLParser.h"
#include "SlcParser.h"
#include "ZQMParser.h"
#include "Log.h"

namespace zqmesh {

std::shared_ptr<Mesh> MeshLoader::loadMesh(const std::string& path, ProgressCallback progress,
                                           void* userData)
{
    const std::string ext = MeshUtils::getFileExt(path);
    // getFileExt lower-cases, so "Part.STL" is accepted; a path with no dot gives an empty
    // extension and null.
    if (ext != "stl" && ext != "obj" && ext != "zqm") return nullptr;

    auto mesh = std::make_shared<Mesh>(path);
    // Set by every branch below; the parsers differ in argument order, and ZQMParser takes
    // userData per call rather than at construction.
    int result;
    if (ext == "stl") {
        STLParser parser(userData);
        result = parser.loadMesh(*mesh, path, progress);
    } else if (ext == "obj") {
        ObjParser parser(userData);
        result = parser.loadMesh(path, *mesh, progress);
    } else {
        ZQMParser parser;
        result = parser.load(*mesh, path, progress, userData);
    }
    // A half-read mesh never reaches the caller.
    if (result != 0) return nullptr;

    // Run only after a successful read, so the box covers the vertices the parser kept.
    mesh->updateBoundingBox();
    return mesh;
}

int MeshLoader::saveMesh(const std::string& path,
                         const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes,
                         bool binary, ProgressCallback progress, void* userData)
{
    // Nothing to write is reported as success and leaves the disk untouched.
    if (path.empty() || meshes.empty()) return 0;

    const std::string ext = MeshUtils::getFileExt(path);
    if (ext != "stl" && ext != "obj" && ext != "zqm") {
        logText("File(%s) Is Not STL/OBJ File!", path.c_str());
        return -1;
    }
    return replaceWith(path, [&](const std::string& file) {
        if (ext == "stl") {
            STLParser parser(userData);
            return parser.saveMesh(file, meshes, binary, progress);
        }
        if (ext == "obj") {
            ObjParser parser(userData);
            return parser.saveMesh(file, meshes, progress);
        }
        ZQMParser parser;
        return parser.save(file, meshes, progress, userData);
    });
}

std::shared_ptr<slc_data_t> MeshLoader::loadSlcModel(const std::string& path,
                                                     ProgressCallback progress, void* userData)
{
    const std::string ext = MeshUtils::getFileExt(path);
    if (ext != "slc") {
        logText("Unsupport slc file ext (%s)\n", ext.c_str());
        return nullptr;
    }

    auto data = std::make_shared<slc_data_t>();
    if (SlcParser::loadSlc(*data, path, progress, userData) != 0) {
        logText("load slc model fail!\n");
        return nullptr;
    }
    return data;
}

int MeshLoader::saveSlcModel(const std::shared_ptr<slc_data_t>& slcData, const std::string& path,
                             const Matrix4& m, ProgressCallback progress, void* userData)
{
    // Only checked where assert is compiled in; the callback below dereferences slcData
    // regardless.
    assert(slcData);

    const std::string ext = MeshUtils::getFileExt(path);
    if (ext != "slc") {
        logText("Unsupport slc file ext (%s)\n", ext.c_str());
        return -1;
    }
    return replaceWith(path, [&](const std::string& file) {
        return SlcParser::saveSlc(file, *slcData, m, progress, userData);
    });
}

} // namespace zqmesh
