#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <utility>
#include <vector>

#include "Model.h"
#include "PickContainer.h"
#include "Simple3DObject.h"
#include "Singleton.h"
#include "Support.h"
#include "SupportParam.h"
#include "SupportStructure.h"
#include "TestModels.h"
#include "base/Mesh.h"

using graph::Model;
using graph::PickContainer;
using graph::PickInfo;
using graph::Support;
using graph::Singleton;
using testutil::attach;
using zqmesh::Matrix4;
using zqmesh::Vector2;
using zqmesh::Vector3;

namespace {

typedef std::shared_ptr<Support> SupportPtr;
typedef std::vector<std::pair<std::shared_ptr<zqmesh::Mesh>, Matrix4>> Pieces;

// A template cube as the support library hands it out: edge `size`, standing on
// z = 0, centred on the z axis. It already names a display list, so placing it
// compiles nothing and these tests need no OpenGL context.
std::shared_ptr<zqmesh::Mesh> templateCube(float size)
{
    std::shared_ptr<zqmesh::Mesh> mesh = zqmesh::Simple3DObject::makeCube(size);
    mesh->m_drawBuffers.push_back(1);
    return mesh;
}

Matrix4 at(float x, float y, float z)
{
    return Matrix4::translation(Vector3(x, y, z));
}

support::SupportStructure structure(const Pieces& pieces)
{
    support::SupportStructure s;
    s.pieces = pieces;
    return s;
}

SupportPtr makeSupport(const Pieces& pieces)
{
    return std::make_shared<Support>(structure(pieces), Support::Param());
}

// One 2 mm cube at (x, 0, 0): its -x face lies at x - 1, z from 0 to 2.
SupportPtr cubeAt(float x)
{
    return makeSupport({{templateCube(2.0f), at(x, 0.0f, 0.0f)}});
}

// Links a child the way the edit manager and the project reader do.
// The smallest concrete model: the supports only need the model base. It
// counts the notifications a support sends it.
class PlateModel : public Model {
public:
    void render(graph::ModelRenderMode, const zqmesh::AABB&, graph::ClipType, float, float,
                graph::ExtruderType) override
    {
    }
    bool pointPick(PickInfo&, const zqmesh::Ray&) override { return false; }
    bool pointPickSupport(PickInfo&, const zqmesh::Ray&) override { return false; }
    bool rectanglePick(const Vector2&, const Vector2&, const Matrix4&, const double*,
                       const int*) override
    {
        return false;
    }
    bool rectanglePickSupport(std::vector<PickInfo>&, const Vector2&, const Vector2&,
                              const Matrix4&, const double*, const int*) override
    {
        return false;
    }
    Vector3 modelCenter() const override { return Vector3(); }

    void needResave() override
    {
        ++resaves;
        Model::needResave();
    }
    void needUpdateSupportAABB() override
    {
        ++supportBoxRequests;
        Model::needUpdateSupportAABB();
    }

    int resaves = 0;
    int supportBoxRequests = 0;
};

void expectVecNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void expectMatrixNear(const Matrix4& actual, const Matrix4& expected)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "element " << r << "," << c;
}

void expectSameMeshList(const Support::MeshList& actual, const Support::MeshList& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].first, expected[i].first);  // shared, never copied
        expectMatrixNear(actual[i].second, expected[i].second);
    }
}

float maxZ(const zqmesh::Triangle& t)
{
    return std::max({t.vertices[0].z, t.vertices[1].z, t.vertices[2].z});
}

// A root with children c1 and c2, where c1 has the child d1, all on one model.
// Each support is one cube at its own place, so boxes and meshes tell them apart.
class SupportTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = std::make_shared<PlateModel>();
        rootMesh = templateCube(2.0f);
        root = makeSupport({{rootMesh, at(0, 0, 0)}, {rootMesh, at(0, 0, 2)}});
        c1 = cubeAt(10.0f);
        c2 = cubeAt(20.0f);
        d1 = cubeAt(30.0f);
        root->setParentModel(model, false);
        model->addSupport(root);
        attach(root, c1);
        attach(root, c2);
        attach(c1, d1);
        root->setParentModel(model, true);
        model->resaves = 0;
        model->supportBoxRequests = 0;
    }

    void TearDown() override
    {
        PickContainer* picks = Singleton<PickContainer>::instance();
        picks->m_pickMode = graph::_PM_SINGLE;
        picks->clearSupport();
        picks->clearModel();
        picks->setHoverObject(nullptr);
    }

    std::shared_ptr<PlateModel> model;
    std::shared_ptr<zqmesh::Mesh> rootMesh;
    SupportPtr root, c1, c2, d1;
};

}  // namespace

// ---------------------------------------------------------------------------
// Building from a structure

TEST(SupportDataTest, ParamFromGeneratorParameters)
{
    support::SupportParam generator;
    generator.type = support::Pillar;
    generator.postSize = 2.5f;
    generator.tipSize = 0.7f;
    generator.sphereSize = 0.9f;
    generator.baseSize = 4.0f;

    for (bool spheres : {false, true}) {
        SCOPED_TRACE(spheres ? "with contact spheres" : "without contact spheres");
        generator.sphereContacts = spheres;
        Support s(structure({}), generator);
        EXPECT_EQ(s.param().type, 2u);
        EXPECT_FLOAT_EQ(s.param().postSize, 2.5f);
        EXPECT_FLOAT_EQ(s.param().tipSize, 0.7f);
        EXPECT_FLOAT_EQ(s.param().baseSize, 4.0f);
        EXPECT_FLOAT_EQ(s.param().ballSize, spheres ? 0.9f : -1.0f);
    }
}

TEST(SupportDataTest, SetDataTakesStructureAndSharesTemplateMeshes)
{
    std::shared_ptr<zqmesh::Mesh> cone = templateCube(1.0f);
    support::SupportStructure data;
    data.kind = 1;
    data.topContact = true;
    data.bottomContact = false;
    data.points = {Vector3(0, 0, 5), Vector3(0, 0, 0)};
    data.pieces = {{cone, at(0, 0, 4)}, {cone, at(0, 0, 0)}};
    data.children.push_back(std::make_shared<support::SupportStructure>());

    Support s;
    s.setData(data, Support::Param());
    EXPECT_EQ(s.kind(), 1);
    EXPECT_TRUE(s.isTopOnModel());
    EXPECT_FALSE(s.isBottomOnModel());
    ASSERT_EQ(s.points().size(), 2u);
    expectVecNear(s.points()[0], Vector3(0, 0, 5));
    ASSERT_EQ(s.renderMeshes().size(), 2u);
    EXPECT_EQ(s.renderMeshes()[0].renderMesh.m_mesh, cone);
    EXPECT_EQ(s.renderMeshes()[1].renderMesh.m_mesh, cone);
    // Structure children become child supports elsewhere, never here.
    EXPECT_TRUE(s.children().empty());

    // The box follows the new pieces: both cubes stacked, 0 to 5 in z.
    expectVecNear(s.getAABB().min, Vector3(-0.5f, -0.5f, 0));
    expectVecNear(s.getAABB().max, Vector3(0.5f, 0.5f, 5));

    // A second setData replaces the pieces.
    s.setData(structure({{cone, at(7, 0, 0)}}), Support::Param());
    ASSERT_EQ(s.renderMeshes().size(), 1u);
    expectVecNear(s.getAABB().min, Vector3(6.5f, -0.5f, 0));
}

TEST(SupportDataTest, SupportWithoutPiecesIsEmptyEverywhere)
{
    for (bool fromStructure : {false, true}) {
        SCOPED_TRACE(fromStructure ? "built from an empty structure" : "default constructed");
        const SupportPtr s = fromStructure ? makeSupport({}) : std::make_shared<Support>();
        EXPECT_EQ(s->getAABB().min.x, FLT_MAX);
        EXPECT_EQ(s->getAABB().max.z, -FLT_MAX);
        EXPECT_TRUE(s->getMeshInfo().empty());
        PickInfo info;
        bool own = true;
        EXPECT_FALSE(s->pointPick(info, own, zqmesh::Ray(Vector3(-10, 0, 1), Vector3(1, 0, 0))));
        EXPECT_FALSE(own);
        EXPECT_EQ(info.distance, FLT_MAX);
    }
}

// ---------------------------------------------------------------------------
// Tree order and bookkeeping

TEST_F(SupportTreeTest, NestedOrderIsChildrenFirstThenTheirDescendants)
{
    EXPECT_EQ(root->nestChildren(), (std::vector<SupportPtr>{c1, c2, d1}));
    EXPECT_EQ(root->getNestChildCount(), 3);
    EXPECT_EQ(c1->getNestChildCount(), 1);
    EXPECT_EQ(d1->getNestChildCount(), 0);
    EXPECT_EQ(model->allSupports(), (std::vector<SupportPtr>{root, c1, c2, d1}));

    // Mesh list: depth first, each parent before its children.
    const Support::MeshList list = root->getNestMeshList();
    ASSERT_EQ(list.size(), 5u);
    const float expectedX[] = {0, 0, 10, 30, 20};
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(list[i].second.getTrans().x, expectedX[i]);
    }
    EXPECT_EQ(list[0].first, rootMesh);
    EXPECT_FLOAT_EQ(list[1].second.getTrans().z, 2.0f);

    EXPECT_TRUE(root->hasChild(d1));
    EXPECT_TRUE(c1->hasChild(d1));
    EXPECT_FALSE(c2->hasChild(d1));
    EXPECT_FALSE(d1->hasChild(root));
    EXPECT_FALSE(root->hasChild(root));
}

TEST_F(SupportTreeTest, LinksPointBackUpTheTree)
{
    EXPECT_EQ(d1->parentSupport(), c1);
    EXPECT_EQ(c1->parentSupport(), root);
    EXPECT_EQ(root->parentSupport(), nullptr);
    for (const SupportPtr& s : {root, c1, c2, d1})
        EXPECT_EQ(s->parentModel(), model);
    EXPECT_TRUE(c1->isAttached());
    EXPECT_TRUE(d1->isAttached());
    EXPECT_FALSE(root->isAttached());
}

// The owner as model editing reads it: a plain set moves only this support,
// a recursive one the whole tree below it.
TEST_F(SupportTreeTest, ParentModelReachesTheSubtreeOnlyWhenRecursive)
{
    const auto other = std::make_shared<PlateModel>();
    c1->setParentModel(other, false);
    EXPECT_EQ(c1->getParentModel(), other);
    EXPECT_EQ(d1->getParentModel(), model);
    EXPECT_EQ(root->getParentModel(), model);

    root->setParentModel(other, true);
    for (const SupportPtr& s : {root, c1, c2, d1})
        EXPECT_EQ(s->getParentModel(), other);
}

TEST_F(SupportTreeTest, AddingABranchMarksThePathDirtyAndRefreshesTheModelBox)
{
    root->clearDirtyFlag();
    EXPECT_FLOAT_EQ(model->supportAABB().max.x, 31.0f);  // cached now

    const SupportPtr e1 = cubeAt(50.0f);
    e1->setParentModel(model, false);
    attach(d1, e1);

    EXPECT_TRUE(d1->isDirty());
    EXPECT_TRUE(c1->isDirty());
    EXPECT_TRUE(root->isDirty());
    EXPECT_FALSE(c2->isDirty());  // not on the path to the top
    EXPECT_EQ(model->resaves, 3);  // once per level: d1, c1, root
    EXPECT_EQ(model->supportBoxRequests, 1);
    EXPECT_FLOAT_EQ(model->supportAABB().max.x, 51.0f);
    EXPECT_EQ(model->getAllSupportCount(), 5);
}

TEST_F(SupportTreeTest, AddChildTakesTheParentStatus)
{
    root->resetStatus(graph::_RS_PICKED);
    const SupportPtr e1 = cubeAt(50.0f);
    attach(c2, e1);
    EXPECT_EQ(e1->status(), graph::_RS_PICKED);
    EXPECT_TRUE(e1->isAttached());
}

TEST_F(SupportTreeTest, NoOpTreeEditsNotifyNobody)
{
    const SupportPtr stranger = cubeAt(60.0f);
    const SupportPtr leaf = d1;
    root->clearDirtyFlag();

    root->addChild(c1);            // already a child
    root->removeChild(stranger);   // not a child
    root->removeChild(d1);         // a grandchild, not a direct child
    leaf->clearChildren();         // no children

    EXPECT_EQ(root->children(), (std::vector<SupportPtr>{c1, c2}));
    EXPECT_EQ(c1->children(), (std::vector<SupportPtr>{d1}));
    for (const SupportPtr& s : {root, c1, c2, d1})
        EXPECT_FALSE(s->isDirty());
    EXPECT_EQ(model->resaves, 0);
    EXPECT_EQ(model->supportBoxRequests, 0);
}

TEST_F(SupportTreeTest, RemovedBranchLeavesSelectionAndHover)
{
    PickContainer* picks = Singleton<PickContainer>::instance();
    picks->m_pickMode = graph::_PM_APPEND;
    picks->addSupport(c2);
    picks->addSupport(c1);
    picks->setHoverObject(c1);
    ASSERT_EQ(c1->status(), graph::_RS_HOVER | graph::_RS_PICKED);

    root->removeChild(c1);

    EXPECT_EQ(root->children(), (std::vector<SupportPtr>{c2}));
    EXPECT_EQ(picks->m_pickedSupports, (std::vector<SupportPtr>{c2}));
    EXPECT_EQ(picks->m_hoverObject, nullptr);
    EXPECT_EQ(c1->status(), 0);
    EXPECT_FALSE(c1->isAttached());
    EXPECT_TRUE(root->isDirty());
    EXPECT_EQ(model->supportBoxRequests, 1);
    EXPECT_EQ(model->allSupports(), (std::vector<SupportPtr>{root, c2}));
}

TEST_F(SupportTreeTest, ClearChildrenDetachesEveryChild)
{
    PickContainer* picks = Singleton<PickContainer>::instance();
    picks->m_pickMode = graph::_PM_APPEND;
    picks->addSupport(c2);
    picks->addSupport(root);
    picks->setHoverObject(c2);

    root->clearChildren();

    EXPECT_TRUE(root->children().empty());
    EXPECT_EQ(picks->m_pickedSupports, (std::vector<SupportPtr>{root}));
    EXPECT_EQ(picks->m_hoverObject, nullptr);
    EXPECT_FALSE(c1->isAttached());
    EXPECT_FALSE(c2->isAttached());
    EXPECT_EQ(model->supportBoxRequests, 1);
    // A grandchild stays with its own parent.
    EXPECT_EQ(c1->children(), (std::vector<SupportPtr>{d1}));
}

TEST_F(SupportTreeTest, ObjectStateReachesTheWholeSubtree)
{
    root->setStatus(graph::_RS_PICKED);
    for (const SupportPtr& s : {root, c1, c2, d1})
        EXPECT_EQ(s->status(), graph::_RS_PICKED);
    c1->unsetStatus(graph::_RS_PICKED);
    EXPECT_EQ(d1->status(), 0);
    EXPECT_EQ(c2->status(), graph::_RS_PICKED);  // siblings untouched
    root->resetStatus(graph::_RS_HOVER);
    for (const SupportPtr& s : {root, c1, c2, d1})
        EXPECT_EQ(s->status(), graph::_RS_HOVER);

    for (const SupportPtr& s : {root, c1, c2, d1})
        s->setDirtyFlag();
    c1->clearDirtyFlag();
    EXPECT_FALSE(d1->isDirty());
    EXPECT_TRUE(root->isDirty());
    model->clearDirtyFlag();  // the model reaches its supports, they reach theirs
    for (const SupportPtr& s : {root, c1, c2, d1})
        EXPECT_FALSE(s->isDirty());

    root->enableHighlight(false);
    for (const SupportPtr& s : {root, c1, c2, d1})
        EXPECT_FALSE(s->isHighlightEnabled());
    // A support already in the requested state passes nothing on.
    d1->enableHighlight(true);
    root->enableHighlight(false);
    EXPECT_TRUE(d1->isHighlightEnabled());
}

// ---------------------------------------------------------------------------
// Copies

TEST_F(SupportTreeTest, CopyIsAFreshObjectOverTheSamePieces)
{
    c1->translate(Vector3(0, 5, 0));
    const zqmesh::AABB box = c1->getAABB();
    c1->hide();
    c1->setStatus(graph::_RS_PICKED);
    c1->setDirtyFlag();

    const Support copy(*c1);
    EXPECT_TRUE(copy.isVisible());
    EXPECT_EQ(copy.status(), 0);
    EXPECT_FALSE(copy.isDirty());
    EXPECT_FALSE(copy.isAttached());
    EXPECT_TRUE(copy.children().empty());
    EXPECT_EQ(copy.parentSupport(), nullptr);
    EXPECT_EQ(copy.parentModel(), model);
    expectMatrixNear(copy.transform(), c1->transform());
    expectSameMeshList(copy.getMeshInfo(), c1->getMeshInfo());
    expectVecNear(copy.getAABB().min, box.min);
    expectVecNear(copy.getAABB().max, box.max);
}

TEST_F(SupportTreeTest, CopyFromSharesEverythingIncludingObjectState)
{
    c1->setStatus(graph::_RS_PICKED);
    c1->hide();
    const SupportPtr target = std::make_shared<Support>();
    target->copyFrom(c1);
    EXPECT_FALSE(target->isVisible());
    EXPECT_EQ(target->status(), graph::_RS_PICKED);
    EXPECT_TRUE(target->isAttached());
    EXPECT_EQ(target->children(), c1->children());
    EXPECT_EQ(target->parentSupport(), root);
    EXPECT_EQ(target->parentModel(), model);
    expectSameMeshList(target->getMeshInfo(), c1->getMeshInfo());

    c1->copyFrom(c1);  // same object: nothing happens
    EXPECT_EQ(c1->children(), (std::vector<SupportPtr>{d1}));
}

TEST_F(SupportTreeTest, DuplicateCopiesTheSubtreeOntoAnotherModel)
{
    root->translate(Vector3(3, 0, 0));
    root->setStatus(graph::_RS_PICKED);
    const auto other = std::make_shared<PlateModel>();

    const SupportPtr dup = root->duplicate(other, nullptr);

    // Same shape, all new objects, each linked to its new parent and the new model.
    ASSERT_NE(dup, root);
    EXPECT_EQ(dup->parentModel(), other);
    EXPECT_EQ(dup->parentSupport(), nullptr);
    ASSERT_EQ(dup->children().size(), 2u);
    const SupportPtr dc1 = dup->children()[0];
    const SupportPtr dc2 = dup->children()[1];
    ASSERT_EQ(dc1->children().size(), 1u);
    const SupportPtr dd1 = dc1->children()[0];
    EXPECT_TRUE(dc2->children().empty());
    const std::vector<SupportPtr> originals = {root, c1, c2, d1};
    for (const SupportPtr& s : {dc1, dc2, dd1}) {
        EXPECT_EQ(std::find(originals.begin(), originals.end(), s), originals.end());
        EXPECT_EQ(s->parentModel(), other);
    }
    EXPECT_EQ(dc1->parentSupport(), dup);
    EXPECT_EQ(dc2->parentSupport(), dup);
    EXPECT_EQ(dd1->parentSupport(), dc1);
    EXPECT_EQ(dup->getNestChildCount(), 3);

    // Same placement of every piece, over the same template meshes.
    expectSameMeshList(dup->getNestMeshList(), root->getNestMeshList());
    expectMatrixNear(dd1->transform(), d1->transform());
    EXPECT_EQ(dup->status(), 0);
    EXPECT_FALSE(dup->isDirty());

    // The source tree is untouched.
    EXPECT_EQ(root->children(), (std::vector<SupportPtr>{c1, c2}));
    EXPECT_EQ(d1->parentSupport(), c1);
    EXPECT_EQ(d1->parentModel(), model);

    // The copies move on their own.
    dup->translate(Vector3(0, 0, 7));
    EXPECT_FLOAT_EQ(dd1->getAABB().min.z, 7.0f);
    EXPECT_FLOAT_EQ(d1->getAABB().min.z, 0.0f);
}

// ---------------------------------------------------------------------------
// Placement and boxes

TEST_F(SupportTreeTest, TranslateMovesTheSubtreeAndStalesEveryBox)
{
    const SupportPtr twice = cubeAt(0.0f);
    const SupportPtr once = cubeAt(0.0f);
    twice->translate(Vector3(1, 0, 0));
    twice->translate(Vector3(1, 0, 0));
    once->translate(Vector3(2, 0, 0));
    expectMatrixNear(twice->transform(), once->transform());

    // Boxes computed before the move must not survive it.
    EXPECT_FLOAT_EQ(d1->getAABB().min.x, 29.0f);
    EXPECT_FLOAT_EQ(root->getAABB().max.z, 4.0f);
    root->clearDirtyFlag();
    root->translate(Vector3(0, 0, 5));
    EXPECT_FLOAT_EQ(root->getAABB().max.z, 9.0f);
    EXPECT_FLOAT_EQ(c2->getAABB().min.z, 5.0f);
    EXPECT_FLOAT_EQ(d1->getAABB().min.z, 5.0f);
    EXPECT_FLOAT_EQ(d1->getAABB().min.x, 29.0f);
    EXPECT_TRUE(root->isDirty());
    EXPECT_TRUE(d1->isDirty());
    // The own box holds the own pieces only.
    EXPECT_FLOAT_EQ(root->getAABB().max.x, 1.0f);
}

TEST(SupportPlacementTest, LaterTransformsApplyAfterEarlierOnes)
{
    const SupportPtr s = makeSupport({{templateCube(2.0f), at(1, 0, 0)}});
    s->translate(Matrix4::translation(Vector3(5, 0, 0)));
    s->translate(Matrix4::scaling(Vector3(2, 1, 1)));
    // Piece centre: x = 1, moved to 6, then scaled to 12.
    const Support::MeshList info = s->getMeshInfo();
    ASSERT_EQ(info.size(), 1u);
    expectVecNear(info[0].second * Vector3(0, 0, 0), Vector3(12, 0, 0));
    EXPECT_FLOAT_EQ(s->getAABB().min.x, 10.0f);
    EXPECT_FLOAT_EQ(s->getAABB().max.x, 14.0f);
}

TEST_F(SupportTreeTest, MovingTheModelCarriesItsSupportTree)
{
    model->translate(Vector3(0, 4, 0), true);
    EXPECT_FLOAT_EQ(root->getAABB().min.y, 3.0f);
    EXPECT_FLOAT_EQ(d1->getAABB().min.y, 3.0f);
    EXPECT_FLOAT_EQ(model->supportAABB().min.y, 3.0f);

    model->translate(Vector3(0, 4, 0), false);  // the caller moves the supports itself
    EXPECT_FLOAT_EQ(d1->getAABB().min.y, 3.0f);

    // A mirror flips the supports with the model.
    model->mirror(graph::_AT_X, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(d1->getAABB().max.x, -29.0f);
    EXPECT_FLOAT_EQ(d1->getAABB().min.x, -31.0f);
}

// ---------------------------------------------------------------------------
// Ray picking. The ray runs along +x at y = 0.3, z = 0.6 from x = -10 (off the
// diagonals of the cube faces), so a 2 mm cube at x0 is hit on its -x face at
// distance x0 + 9; a cube at -100 lies behind the ray.

namespace {

const zqmesh::Ray kRay(Vector3(-10.0f, 0.3f, 0.6f), Vector3(1, 0, 0));

}  // namespace

TEST(SupportPickTest, NearestOwnPieceWins)
{
    const std::shared_ptr<zqmesh::Mesh> small = templateCube(2.0f);
    const std::shared_ptr<zqmesh::Mesh> large = templateCube(4.0f);
    // The large cube at (-3, 0, -1) spans x -5..-1 and z -1..3: its -x face
    // lies in the plane of the small cube's at (-4, 0, 0), at distance 5.
    const std::pair<std::shared_ptr<zqmesh::Mesh>, Matrix4> near3 = {small, at(-6, 0, 0)};
    const std::pair<std::shared_ptr<zqmesh::Mesh>, Matrix4> far5 = {small, at(-4, 0, 0)};
    const std::pair<std::shared_ptr<zqmesh::Mesh>, Matrix4> tie5 = {large, at(-3, 0, -1)};
    struct Case {
        const char* name;
        Pieces pieces;
        float distance;
        float triangleTop;  // tells which cube's face was reported
    } cases[] = {
        {"nearer piece second", {far5, near3}, 3.0f, 2.0f},
        {"nearer piece first", {near3, far5}, 3.0f, 2.0f},
        {"tie keeps the first found (small)", {far5, tie5}, 5.0f, 2.0f},
        {"tie keeps the first found (large)", {tie5, far5}, 5.0f, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SupportPtr s = makeSupport(c.pieces);
        PickInfo info;
        info.support = s;  // a stale entry from an earlier pick
        bool own = false;
        ASSERT_TRUE(s->pointPick(info, own, kRay));
        EXPECT_TRUE(own);
        EXPECT_FLOAT_EQ(info.distance, c.distance);
        EXPECT_EQ(info.support, nullptr);  // the caller names the support
        expectVecNear(info.point, Vector3(c.distance - 10.0f, 0.3f, 0.6f));
        expectVecNear(info.normal, Vector3(-1, 0, 0));
        EXPECT_FLOAT_EQ(maxZ(info.triangle), c.triangleTop);
    }
}

TEST(SupportPickTest, HitsAreReportedInWorldCoordinates)
{
    // The support is scaled and lifted after its pieces were placed.
    const SupportPtr s = makeSupport({{templateCube(2.0f), at(-2, 0, 0)}});
    s->translate(Matrix4::scaling(Vector3(2, 2, 2)));
    s->translate(Vector3(0, 0, 10));
    // World cube: x -6..-2, z 10..14.
    const zqmesh::Ray ray(Vector3(-10, 0.3f, 11), Vector3(1, 0, 0));
    PickInfo info;
    bool own = false;
    ASSERT_TRUE(s->pointPick(info, own, ray));
    EXPECT_FLOAT_EQ(info.distance, 4.0f);
    expectVecNear(info.point, Vector3(-6, 0.3f, 11));
    EXPECT_NEAR(info.normal.length(), 1.0f, 1e-5f);
    expectVecNear(info.normal, Vector3(-1, 0, 0));
    for (const Vector3& v : info.triangle.vertices)
        EXPECT_FLOAT_EQ(v.x, -6.0f);
    EXPECT_GE(maxZ(info.triangle), 14.0f - 1e-4f);

    // A ray that passes beside the scaled cube misses.
    EXPECT_FALSE(s->pointPick(info, own, zqmesh::Ray(Vector3(-10, 0.3f, 1), Vector3(1, 0, 0))));
    EXPECT_FALSE(own);
}

TEST(SupportPickTest, NearerBranchWinsButOwnHitStaysSet)
{
    struct Case {
        const char* name;
        float rootX;      // root cube position; -100 is behind the ray
        float childX;
        float grandchildX;
        float distance;
        bool ownHit;
        int reported;     // 0 none, 1 child, 2 grandchild
    } cases[] = {
        {"own piece nearer than the branch", -4, 0, -100, 5, true, 0},
        {"branch nearer than own piece", -4, -7, -100, 2, true, 1},
        {"only the branch is hit", -100, -7, -100, 2, false, 1},
        {"only a nested branch is hit", -100, -100, -6, 3, false, 2},
        // The branch's own piece was accepted too, so the branch claims the hit.
        {"nested branch nearer than the branch", -100, -4, -6, 3, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SupportPtr root = cubeAt(c.rootX);
        const SupportPtr child = cubeAt(c.childX);
        const SupportPtr grandchild = cubeAt(c.grandchildX);
        attach(root, child);
        attach(child, grandchild);
        PickInfo info;
        bool own = !c.ownHit;
        ASSERT_TRUE(root->pointPick(info, own, kRay));
        EXPECT_EQ(own, c.ownHit);
        EXPECT_FLOAT_EQ(info.distance, c.distance);
        const SupportPtr expected = c.reported == 1 ? child : c.reported == 2 ? grandchild : nullptr;
        EXPECT_EQ(info.support, expected);
    }
}

// ---------------------------------------------------------------------------
// Rectangle picking, through an orthographic view: scene x, y in -10..10 map
// onto a 200 x 200 viewport, 10 pixels per millimetre.

namespace {

struct PickView {
    Matrix4 view;
    double projection[16] = {0.1, 0, 0, 0, 0, 0.1, 0, 0, 0, 0, -0.01, 0, 0, 0, 0, 1};
    int viewport[4] = {0, 0, 200, 200};

    // Window position of a scene point.
    static Vector2 window(float x, float y) { return Vector2(100 + 10 * x, 100 + 10 * y); }
};

}  // namespace

TEST(SupportRectanglePickTest, OwnPieceEndsThePickBeforeTheBranches)
{
    const PickView v;
    const SupportPtr root = cubeAt(-5);  // x -6..-4
    const SupportPtr child = cubeAt(0);  // x -1..1
    const SupportPtr grandchild = cubeAt(5);  // x 4..6
    attach(root, child);
    attach(child, grandchild);

    struct Case {
        const char* name;
        Vector2 p1, p2;
        bool hit;
        bool ownHit;
        std::vector<SupportPtr> reported;
    } cases[] = {
        {"own piece and branches", PickView::window(-9, -9), PickView::window(9, 9), true, true,
         {}},
        {"branch only", PickView::window(-0.5f, -0.5f), PickView::window(0.5f, 0.5f), true,
         false, {child}},
        {"nested branch only, corners given backwards", PickView::window(5.5f, 0.5f),
         PickView::window(4.5f, -0.5f), true, false, {grandchild}},
        {"branch and nested branch", PickView::window(0.5f, -0.5f), PickView::window(4.5f, 0.5f),
         true, false, {child}},
        {"nothing", PickView::window(2, -0.5f), PickView::window(3, 0.5f), false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickInfo earlier;
        std::vector<PickInfo> out = {earlier};
        bool own = !c.ownHit;
        EXPECT_EQ(root->rectanglePick(out, own, c.p1, c.p2, v.view, v.projection, v.viewport),
                  true);  // the earlier entry counts
        EXPECT_EQ(own, c.ownHit);
        ASSERT_EQ(out.size(), 1 + c.reported.size());
        for (size_t i = 0; i < c.reported.size(); ++i)
            EXPECT_EQ(out[1 + i].support, c.reported[i]);

        std::vector<PickInfo> fresh;
        EXPECT_EQ(root->rectanglePick(fresh, own, c.p1, c.p2, v.view, v.projection, v.viewport),
                  c.hit);
    }
}

TEST(SupportRectanglePickTest, PlacementOfTheSupportIsApplied)
{
    const PickView v;
    const SupportPtr s = cubeAt(0);
    std::vector<PickInfo> out;
    bool own = false;
    const Vector2 a = PickView::window(5.5f, -0.5f), b = PickView::window(6.5f, 0.5f);
    EXPECT_FALSE(s->rectanglePick(out, own, a, b, v.view, v.projection, v.viewport));
    s->translate(Vector3(6, 0, 0));
    EXPECT_TRUE(s->rectanglePick(out, own, a, b, v.view, v.projection, v.viewport));
    EXPECT_TRUE(own);
    EXPECT_TRUE(out.empty());

    const zqmesh::AABB box = s->getProjectionAABB(v.view, v.projection, v.viewport);
    EXPECT_NEAR(box.min.x, 150.0f, 1e-3f);
    EXPECT_NEAR(box.max.x, 170.0f, 1e-3f);
    EXPECT_NEAR(box.min.y, 90.0f, 1e-3f);
    EXPECT_NEAR(box.max.y, 110.0f, 1e-3f);
}

// ---------------------------------------------------------------------------
// Ownership: the model owns its supports, a support owns its branches; the
// links back up must not keep anything alive.

TEST(SupportOwnershipTest, BackLinksDoNotKeepADroppedModelOrItsSupportsAlive)
{
    std::weak_ptr<Model> weakModel;
    std::weak_ptr<Support> weakRoot, weakChild, weakGrandchild;
    std::weak_ptr<zqmesh::Mesh> weakMesh;
    {
        const auto model = std::make_shared<PlateModel>();
        const std::shared_ptr<zqmesh::Mesh> mesh = templateCube(2.0f);
        const SupportPtr root = makeSupport({{mesh, at(0, 0, 0)}});
        const SupportPtr child = makeSupport({{mesh, at(3, 0, 0)}});
        const SupportPtr grandchild = makeSupport({{mesh, at(6, 0, 0)}});
        attach(root, child);
        attach(child, grandchild);
        root->setParentModel(model, true);
        model->addSupport(root);
        // A duplicate onto the same model links back the same way.
        model->addSupport(root->duplicate(model, nullptr));

        // The back links answer while everything is alive.
        EXPECT_EQ(grandchild->parentModel(), model);
        EXPECT_EQ(grandchild->parentSupport(), child);
        EXPECT_EQ(model->getAllSupportCount(), 6);

        weakModel = model;
        weakRoot = root;
        weakChild = child;
        weakGrandchild = grandchild;
        weakMesh = mesh;
    }
    EXPECT_TRUE(weakModel.expired());
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_TRUE(weakChild.expired());
    EXPECT_TRUE(weakGrandchild.expired());
    EXPECT_TRUE(weakMesh.expired());
}

TEST(SupportOwnershipTest, BranchHeldElsewhereOutlivesItsTreeWithoutDanglingLinks)
{
    SupportPtr branch;
    {
        const auto model = std::make_shared<PlateModel>();
        const SupportPtr root = cubeAt(0);
        branch = cubeAt(3);
        attach(root, branch);
        root->setParentModel(model, true);
        model->addSupport(root);
    }
    EXPECT_EQ(branch->parentModel(), nullptr);
    EXPECT_EQ(branch->parentSupport(), nullptr);
    // Notifying a gone parent and model is harmless.
    branch->addChild(cubeAt(6));
    EXPECT_TRUE(branch->isDirty());
}
