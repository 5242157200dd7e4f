// support_cli IN.stl --type tree|line|pillar [--angle DEG] [--layer MM] [--out PIECES.stl]
//             [--lines LINES.txt] [--project OUT.kvx]
// Generates automatic supports for one mesh model (identity placement, the
// editor's start values otherwise) and prints "name value" lines: roots,
// structures (children counted), pieces, progress (every value reported, in
// order) and ms (generation time). --out writes every render piece placed by
// its matrix into one binary STL; --lines one line per structure, parents
// first: depth, kind, the two contact flags, then the points as x,y,z (mm);
// --project saves the model with its supports as a project file.
// Exit code 0 on success, 1 for unreadable input or a failed write, 2 for
// a usage error.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <QImage>
#include <QString>

#include "MeshLoader.h"
#include "MeshModel.h"
#include "ProjectManagerImpl.h"
#include "Scene.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportGenerator.h"
#include "base/Mesh.h"

namespace {

typedef std::shared_ptr<support::SupportStructure> StructurePtr;

// The empty out, lines and project strings mean that output is not written; angle and layer keep
// these defaults unless given and go straight into the generator's parameters.
struct Options {
    std::string in;
    support::SupportType type = support::Tree;
    float angle = 45.0f;
    float layer = 0.2f;
    std::string out, lines, project;
};

// Returns 2 so that main can hand it back directly as the exit code for a usage error.
int usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s IN.stl --type tree|line|pillar [--angle DEG] [--layer MM] [--out PIECES.stl] "
                 "[--lines LINES.txt] [--project OUT.kvx]\n",
                 program);
    return 2;
}

// Accepts only when strtof consumed at least one character and reached the end of the text: "45"
// and "0.2" pass, while "45deg" stops at 'd' and "" leaves end at text, so both fail.
bool parseFloat(const char* text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text, &end);
    return end != text && *end == '\0';
}

// Every option needs a following argument, checked by hasValue before ++i. An option given last,
// an unknown option, or a second bare argument all fall to the final branch and fail. A repeated
// option keeps its last value. Success needs both --type and an input path.
bool parse(int argc, char** argv, Options& o)
{
    bool typed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--type" && hasValue) {
            const std::string t = argv[++i];
            if (t == "tree")
                o.type = support::Tree;
            else if (t == "line")
                o.type = support::Line;
            else if (t == "pillar")
                o.type = support::Pillar;
            else
                return false;
            typed = true;
        } else if (arg == "--angle" && hasValue) {
            if (!parseFloat(argv[++i], o.angle))
                return false;
        } else if (arg == "--layer" && hasValue) {
            if (!parseFloat(argv[++i], o.layer))
                return false;
        } else if (arg == "--out" && hasValue) {
            o.out = argv[++i];
        } else if (arg == "--lines" && hasValue) {
            o.lines = argv[++i];
        } else if (arg == "--project" && hasValue) {
            o.project = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && o.in.empty()) {
            o.in = arg;
        } else {
            return false;
        }
    }
    return typed && !o.in.empty();
}

// Visits in pre-order, depth first. Roots and children are pushed in reverse so that the first one
// pops first. For roots A, B, where A has child C, the stack [B, A] yields A at depth 0, then C at
// depth 1, then B at depth 0.
void forEach(const std::vector<StructurePtr>& roots, const std::function<void(const StructurePtr&, int)>& f)
{
    // Parents first: an explicit stack keeps deep trees off the call stack.
    std::vector<std::pair<StructurePtr, int>> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.emplace_back(*it, 0);
    while (!stack.empty()) {
        // The pair is copied, not referenced, because pop_back destroys the element; a reference
        // would dangle before f and the child loop use it.
        const auto [s, depth] = stack.back();
        stack.pop_back();
        f(s, depth);
        for (auto it = s->children.rbegin(); it != s->children.rend(); ++it)
            stack.emplace_back(*it, depth + 1);
    }
}

// Writes kind as its integer value, the flags as 1 or 0, and each point with four decimals. Fails
// if the open fails, if any write set the error flag, or if the close fails.
bool writeLines(const std::string& path, const std::vector<StructurePtr>& roots)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    forEach(roots, [f](const StructurePtr& s, int depth) {
        std::fprintf(f, "%d %d %d %d", depth, static_cast<int>(s->kind), s->topContact ? 1 : 0,
                     s->bottomContact ? 1 : 0);
        for (const zqmesh::Vector3& p : s->points)
            std::fprintf(f, " %.4f,%.4f,%.4f", static_cast<double>(p.x), static_cast<double>(p.y),
                         static_cast<double>(p.z));
        std::fputc('\n', f);
    });
    // The error flag is read before fclose because the stream cannot be queried afterwards. fclose
    // flushes the buffer, so it can still fail on its own.
    const bool ok = !std::ferror(f);
    return std::fclose(f) == 0 && ok;
}

// Mirrors the structure tree into scene supports, recursing once per level. Each node gets the
// model as parent, and each branch is linked both ways to the node above it.
std::shared_ptr<graph::Support> toSceneSupport(const support::SupportStructure& s, const support::SupportParam& param,
                                               const std::shared_ptr<graph::Model>& model)
{
    auto scene = std::make_shared<graph::Support>(s, param);
    scene->setParentModel(model, false);
    for (const StructurePtr& child : s.children) {
        std::shared_ptr<graph::Support> branch = toSceneSupport(*child, param, model);
        branch->setParentSupport(scene);
        scene->addChild(branch);
    }
    return scene;
}

// The save call receives no model, so the model is put into the shared scene singleton for the
// save and the scene is emptied again afterwards, whatever the result. A result of 0 means
// success.
bool saveProject(const std::string& path, const std::string& name, const std::shared_ptr<zqmesh::Mesh>& mesh,
                 const std::vector<StructurePtr>& roots, const support::SupportParam& param)
{
    auto model = std::make_shared<graph::MeshModel>(mesh);
    model->setName(name);
    for (const StructurePtr& s : roots)
        model->addSupport(toSceneSupport(*s, param, model));
    graph::Scene* scene = graph::Singleton<graph::Scene>::instance();
    scene->resetModel({model});
    graph::ProjectManagerImpl manager;
    const int result = manager.saveProject(QString::fromStdString(path), QImage(), QImage(), nullptr, nullptr);
    scene->resetModel({});
    return result == 0;
}

// The progress callback gets only a context pointer, passed here as nullptr, so the vector is
// reached through this pointer. It is set only while generateSupport runs.
std::vector<int>* g_progress = nullptr;

void onProgress(int percent, void*)
{
    if (g_progress)
        g_progress->push_back(percent);
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o))
        return usage(argv[0]);
    // Standard output carries the "name value" lines only: the libraries'
    // own log lines go to standard error.
    std::fflush(stdout);
    // Stdout is flushed first so nothing buffered goes astray. dup keeps the real standard output
    // for the result lines in out, then dup2 points descriptor 1 at standard error so the
    // libraries' writes to stdout end up there.
    const int resultFd = dup(1);
    dup2(2, 1);
    std::FILE* out = fdopen(resultFd, "w");
    if (!out)
        return 1;
    std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::MeshLoader::loadMesh(o.in, nullptr, nullptr);
    if (!mesh) {
        std::fprintf(stderr, "cannot read %s\n", o.in.c_str());
        return 1;
    }
    // The bounding box must be current before it is copied into info below.
    mesh->updateBoundingBox();

    support::ModelInfo info;
    // One mesh, placed with the identity matrix, whose box is also the model box.
    info.meshes.push_back({mesh, zqmesh::Matrix4::identity, mesh->m_aabb});
    info.box = mesh->m_aabb;
    support::SupportParam param;
    param.type = o.type;
    param.overhangAngle = o.angle;
    param.layerHeight = o.layer;

    std::vector<int> progress;
    g_progress = &progress;
    std::vector<std::vector<StructurePtr>> results;
    const auto start = std::chrono::steady_clock::now();
    support::SupportGenerator().generateSupport(results, {0}, info, param, &onProgress, nullptr);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    g_progress = nullptr;

    // Only results[0] is read. With no results, every count is 0 and the output files are still
    // written, empty.
    const std::vector<StructurePtr> roots = results.empty() ? std::vector<StructurePtr>() : results[0];
    size_t structures = 0, pieces = 0;
    std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, zqmesh::Matrix4>> placed;
    // Pieces are collected in traversal order, parents before their children.
    forEach(roots, [&](const StructurePtr& s, int) {
        ++structures;
        pieces += s->pieces.size();
        placed.insert(placed.end(), s->pieces.begin(), s->pieces.end());
    });
    // The counts are printed and flushed before any file is written, so they appear even when a
    // later write fails with exit code 1.
    std::fprintf(out, "roots %zu\nstructures %zu\npieces %zu\nprogress", roots.size(), structures, pieces);
    for (int p : progress)
        std::fprintf(out, " %d", p);
    std::fprintf(out, "\nms %.1f\n", ms);
    std::fflush(out);

    if (!o.out.empty() && zqmesh::MeshLoader::saveMesh(o.out, placed, true, nullptr, nullptr) != 0) {
        std::fprintf(stderr, "cannot write %s\n", o.out.c_str());
        return 1;
    }
    if (!o.lines.empty() && !writeLines(o.lines, roots)) {
        std::fprintf(stderr, "cannot write %s\n", o.lines.c_str());
        return 1;
    }
    if (!o.project.empty()) {
        // The project model is named after the part after the last '/', so "/tmp/a/part.stl" gives
        // "part.stl"; without a slash, the whole input path is used.
        const size_t slash = o.in.find_last_of('/');
        if (!saveProject(o.project, slash == std::string::npos ? o.in : o.in.substr(slash + 1), mesh, roots, param)) {
            std::fprintf(stderr, "cannot write %s\n", o.project.c_str());
            return 1;
        }
    }
    return 0;
}
