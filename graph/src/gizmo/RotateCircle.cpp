/*
 * Draws, picks and tracks the three rotation rings and the arc that shows how far a rotation drag
 * has turned. pointPick casts the mouse ray against the shown rings and stores the nearest one as
 * the picked axis. That axis then decides which ring is bright, how the arc is turned and which
 * ring answers the angle queries. A drag calls setBeginAngleArc(pos, point) once and then
 * setEndAngleArc(pos, point) on each later event, which unwraps the angle so the arc keeps growing
 * past 0/360.
 */
#include "RotateCircle.h"

#include <GL/gl.h>

#include <cfloat>
#include <cmath>

#include "GlScope.h"
#include "PublicFunc.h"

namespace graph {

namespace {

constexpr float kRingSize = 0.5f;

const Color kFullX{1.0f, 0.0f, 0.0f, 1.0f};
const Color kFullY{0.0f, 1.0f, 0.0f, 1.0f};
const Color kFullZ{0.0f, 0.0f, 1.0f, 1.0f};
const Color kFaintX{1.0f, 0.3f, 0.3f, 1.0f};
const Color kFaintY{0.3f, 1.0f, 0.3f, 1.0f};
const Color kFaintZ{0.3f, 0.3f, 1.0f, 1.0f};

// A full turn either way is the same orientation as none.
float normaliseSweep(float d)
{
    // For example, a sweep of 365 becomes 5 and exactly -360 becomes 0, while anything strictly
    // inside ±359.999 passes unchanged.
    if (d >= 359.999f)
        return d - 360.0f;
    if (d <= -359.999f)
        return d + 360.0f;
    return d;
}

// Each ring turned to its axis, in its full colour.
void placeRings(Circle& x, Circle& y, Circle& z)
{
    // Only the X and Y rings are turned; the Z ring keeps the orientation the Circle is built
    // with.
    x.m_rotation = zqmesh::Vector3(0.0f, -90.0f, 0.0f);
    y.m_rotation = zqmesh::Vector3(-90.0f, 0.0f, 0.0f);
    z.m_rotation = zqmesh::Vector3(0.0f, 0.0f, 0.0f);
    x.m_color = kFullX;
    y.m_color = kFullY;
    z.m_color = kFullZ;
}

}  // namespace

RotateCircle::RotateCircle(float radius)
    : m_radius(radius),
      m_angleShape(radius, 0.0f),
      m_xCircle(radius, kRingSize),
      m_yCircle(radius, kRingSize),
      m_zCircle(radius, kRingSize)
{
    placeRings(m_xCircle, m_yCircle, m_zCircle);
    // The arc stays hidden until showAngleArc is called.
    m_angleShape.m_show = false;
}

void RotateCircle::initRotateAxis()
{
    // Restores the full colours that render replaces with faint ones, then hides everything, so
    // isShown stays false until show is called.
    placeRings(m_xCircle, m_yCircle, m_zCircle);
    m_xCircle.m_show = false;
    m_yCircle.m_show = false;
    m_zCircle.m_show = false;
    m_angleShape.m_show = false;
}

void RotateCircle::render()
{
    if (!isShown())
        return;
    const GlMatrixScope matrix;
    const GlAttribScope attribs(GL_CURRENT_BIT | GL_LINE_BIT | GL_ENABLE_BIT);
    beginRender();
    // Only the picked ring is drawn in full colour; with no ring picked (0), all three are faint.
    m_xCircle.m_color = m_pickedAxis == kAxisX ? kFullX : kFaintX;
    m_yCircle.m_color = m_pickedAxis == kAxisY ? kFullY : kFaintY;
    m_zCircle.m_color = m_pickedAxis == kAxisZ ? kFullZ : kFaintZ;
    switch (m_pickedAxis) {
    case kAxisX:
        m_angleShape.m_color = kFullX;
        // The arc takes its ring's turn with the start angle as the third component, so it begins
        // where the drag grabbed the ring; for Z, the rotation set by setBeginAngleArc already
        // holds that angle.
        m_angleShape.m_rotation = zqmesh::Vector3(0.0f, -90.0f, m_beginAngle);
        break;
    case kAxisY:
        m_angleShape.m_color = kFullY;
        m_angleShape.m_rotation = zqmesh::Vector3(-90.0f, 0.0f, m_beginAngle);
        break;
    case kAxisZ:
        m_angleShape.m_color = kFullZ;
        break;
    default:
        break;
    }
    m_angleShape.render();
    m_xCircle.render();
    m_yCircle.render();
    m_zCircle.render();
    endRender();
}

// The caller holds the scopes that undo this.
void RotateCircle::beginRender()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // Everything drawn after this is placed relative to the ring centre.
    glTranslatef(m_position.x, m_position.y, m_position.z);
}

void RotateCircle::endRender()
{
    m_needRerender = false;
}

bool RotateCircle::isShown() const
{
    return m_xCircle.m_show || m_yCircle.m_show || m_zCircle.m_show;
}

void RotateCircle::show(int mask)
{
    // Mask 0 shows all three rings, and mask 5 (1|4) shows X and Z and hides Y; the arc is left as
    // it is.
    m_xCircle.m_show = mask == 0 || (mask & kAxisX) != 0;
    m_yCircle.m_show = mask == 0 || (mask & kAxisY) != 0;
    m_zCircle.m_show = mask == 0 || (mask & kAxisZ) != 0;
    m_needRerender = true;
}

void RotateCircle::hide()
{
    m_xCircle.m_show = false;
    m_yCircle.m_show = false;
    m_zCircle.m_show = false;
    m_angleShape.m_show = false;
    m_needRerender = true;
}

void RotateCircle::needRerender() { m_needRerender = true; }

bool RotateCircle::isNeedRerender() const { return m_needRerender; }

void RotateCircle::setPosition(const zqmesh::Vector3& position)
{
    m_position = position;
    m_needRerender = true;
}

zqmesh::Vector3 RotateCircle::getPosition() const { return m_position; }

void RotateCircle::setRadius(float radius)
{
    // A change of 0.001 or less is ignored, so the rings are neither rebuilt nor redrawn.
    if (std::fabs(radius - m_radius) <= 0.001f)
        return;
    m_radius = radius;
    m_xCircle.setRadius(radius);
    m_yCircle.setRadius(radius);
    m_zCircle.setRadius(radius);
    m_angleShape.setRadius(radius);
    m_needRerender = true;
}

float RotateCircle::getRadius() const { return m_radius; }

void RotateCircle::setSize(float size)
{
    if (std::fabs(size - m_size) <= 0.001f)
        return;
    m_size = size;
    // The arc keeps its own size; only the rings' thickness changes.
    m_xCircle.setSize(size);
    m_yCircle.setSize(size);
    m_zCircle.setSize(size);
    m_needRerender = true;
}

float RotateCircle::getSize() const { return m_size; }

void RotateCircle::showAngleArc()
{
    m_angleShape.m_show = true;
    m_needRerender = true;
}

void RotateCircle::hideAngleArc()
{
    m_angleShape.m_show = false;
    m_needRerender = true;
}

bool RotateCircle::isAngleArcShown() const { return m_angleShape.m_show; }

void RotateCircle::setBeginAngleArc(float angle)
{
    // This rotation only holds for the Z ring, because render replaces it for X and Y.
    m_angleShape.m_rotation = zqmesh::Vector3(0.0f, 0.0f, angle);
    m_beginAngle = angle;
    // Current equals begin, so the next setEndAngleArc does no unwrapping until the turn moves off
    // its start.
    m_currentAngle = angle;
    m_needRerender = true;
}

float RotateCircle::setBeginAngleArc(const zqmesh::Vector2& pos, zqmesh::Vector3& point)
{
    // With no ring picked, point is left as passed and the returned angle is 0.
    float angle = 0.0f;
    getIntersectPointAndDegree(pos, point, angle);
    setBeginAngleArc(angle);
    m_angleShape.setDegree(0.0f);
    return angle;
}

void RotateCircle::getIntersectPointAndDegree(const zqmesh::Vector2& pos, zqmesh::Vector3& point,
                                              float& degree)
{
    switch (m_pickedAxis) {
    case kAxisX:
        m_xCircle.getIntersectPointAndDegree(pos, point, degree);
        break;
    case kAxisY:
        m_yCircle.getIntersectPointAndDegree(pos, point, degree);
        break;
    case kAxisZ:
        m_zCircle.getIntersectPointAndDegree(pos, point, degree);
        break;
    default:
        break;
    }
    m_needRerender = false;
}

void RotateCircle::setEndAngleArc(float angle)
{
    m_angleShape.setDegree(normaliseSweep(angle - m_beginAngle));
    m_needRerender = true;
}

float RotateCircle::setEndAngleArc(const zqmesh::Vector2& pos, zqmesh::Vector3& point)
{
    // Starting from the current angle: where the ring gives no angle (seen
    // edge-on) the turn stays where it was.
    float a = m_currentAngle;
    getIntersectPointAndDegree(pos, point, a);
    const float b = m_beginAngle;
    const float c = m_currentAngle;
    // In one direction, with begin 300, current 350 and a mouse angle of 5 after crossing 0, the
    // test gives 5+180-350=-165, so a becomes 365 and the sweep is 65. In the other direction,
    // with begin 20, current 10 and a mouse angle of 355, 355 is greater than 190, so a becomes -5
    // and the sweep is -25.
    if (c - b > 0.001f && a + 180.0f - c < -0.001f)
        a += 360.0f;
    else if (c - b < -0.001f && a - (c + 180.0f) > 0.001f)
        a -= 360.0f;
    m_currentAngle = a;
    m_angleShape.setDegree(normaliseSweep(a - b));
    m_needRerender = true;
    return a;
}

int RotateCircle::getRotateAxis() const { return m_pickedAxis; }

Color RotateCircle::getRotateAxisColor() const
{
    switch (m_pickedAxis) {
    case kAxisX:
        return m_xCircle.m_color;
    case kAxisY:
        return m_yCircle.m_color;
    case kAxisZ:
        return m_zCircle.m_color;
    default:
        return Color{1.0f, 1.0f, 0.0f, 0.0f};
    }
}

int RotateCircle::pointPick(const zqmesh::Vector2& pos, const zqmesh::Matrix4& view,
                            const double* projection, const int* viewport)
{
    // With nothing shown, it returns 0 and keeps the previous picked axis.
    if (!isShown())
        return 0;
    // The ray is built in a frame moved to the ring centre, so each Circle is tested as if centred
    // at the origin.
    const zqmesh::Matrix4 m = view * zqmesh::Matrix4::translation(m_position);
    const zqmesh::Ray ray = PublicFunc::getRay(pos, m, viewport, projection);
    float best = FLT_MAX;
    int axis = 0;
    const struct {
        Circle* ring;
        int code;
    } rings[] = {{&m_xCircle, kAxisX}, {&m_yCircle, kAxisY}, {&m_zCircle, kAxisZ}};
    for (const auto& r : rings) {
        if (!r.ring->m_show)
            continue;
        const std::pair<bool, float> hit = r.ring->pointPick(ray);
        // The comparison is strict, so on a tie the earlier ring in X, Y, Z order wins.
        if (hit.first && hit.second < best) {
            axis = r.code;
            best = hit.second;
        }
    }
    // A redraw is needed only when the picked ring changes, since that changes the highlight.
    if (axis != m_pickedAxis)
        m_needRerender = true;
    m_pickedAxis = axis;
    return axis;
}

}  // namespace graph
