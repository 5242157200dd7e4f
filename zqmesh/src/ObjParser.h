#ifndef ZQMESH_OBJPARSER_H
#define ZQMESH_OBJPARSER_H

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Matrix4.h"
#include "base/Mesh.h"
#include "base/Progress.h"
#include "base/Vector.h"

namespace zqmesh {

// Wavefront OBJ: reads vertex positions and faces into a mesh, writes placed meshes as
// positions and faces. Everything else in the format (normals, texture coordinates, groups,
// materials) is ignored.
class ObjParser {
public:
    explicit ObjParser(void* userData);
    ~ObjParser();

    // 0 when at least one vertex and one valid triangle were read, otherwise -1. Faces naming
    // a vertex outside the vertex list are dropped with a message.
    int loadMesh(const std::string& path, Mesh& mesh, ProgressCallback progress);
    // 0 after the whole file was written and closed; -1 for a wrong extension, a file that
    // cannot be opened or a failed write or close.
    int saveMesh(const std::string& path,
                 const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes,
                 ProgressCallback progress);

    // The text after the last '.', upper-cased, must be "OBJ".
    bool checkFileType(const std::string& path) const;
    bool openStream(std::fstream& stream, const std::string& path, bool write);
    // Counting pass: lines, vertex lines and triangles; rewinds the stream afterwards.
    void getStatCount(std::fstream& stream, int& lines, int& vertices, int& faces) const;
    // `text` is a "v" line from its second character on, `line` its number. Appends a vertex
    // when it holds three numbers (see MeshUtils::readVertex); false, refusing the file, when
    // it does not.
    bool insertVertex(std::vector<Vector3>& vertices, char* text, unsigned long line) const;

    // Result of insertIndex: the triangles appended, or a face that has to be dropped.
    enum { FaceDropped = -1 };
    // `text` is an "f" line from its second character on. Appends one triangle, or two for a
    // fourth token other than 0, and returns how many; 0 for fewer than three tokens.
    // Negative indices count back from `vertexCount`, the vertices read so far. Returns
    // FaceDropped, appending nothing, for an index 0 among the first three tokens, a negative
    // index reaching before the first vertex or a value that does not fit 32 bits. Positive
    // indices are not compared with `vertexCount`: a face may name a vertex defined later, so
    // the caller checks them against the final vertex list.
    int insertIndex(std::vector<unsigned int>& indices, char* text, size_t vertexCount) const;
    void generateNormals(std::vector<Vector3>& normals, const std::vector<Vector3>& vertices,
                         const std::vector<unsigned int>& indices) const;
    // Progress total of saveMesh: vertices + normals + triangles of all meshes.
    unsigned long
    getInsertLines(const std::vector<std::pair<std::shared_ptr<Mesh>, Matrix4>>& meshes) const;

private:
    void* m_userData;
};

} // namespace zqmesh

#endif
