#ifndef GRAPH_ROTATECIRCLE_H
#define GRAPH_ROTATECIRCLE_H

#include "AngleArc.h"
#include "Circle.h"
#include "GraphTypes.h"
#include "base/Matrix4.h"
#include "base/Vector.h"

namespace graph {

// The three rotation rings with the angle indicator. Axis codes: 0 none, 1 X
// ring, 2 Y ring, 4 Z ring; or-ed they form the mask of shown rings, 0 meaning
// all three. Every visible change raises the needs-redraw flag, which drawing
// clears.
class RotateCircle {
public:
    static constexpr int kAxisX = 1;
    static constexpr int kAxisY = 2;
    static constexpr int kAxisZ = 4;

    explicit RotateCircle(float radius);

    // Turns and colours the rings; hides them and the angle indicator.
    void initRotateAxis();

    void render();
    void beginRender();
    void endRender();

    bool isShown() const;
    void show(int mask);
    void hide();
    void needRerender();
    bool isNeedRerender() const;
    void setPosition(const zqmesh::Vector3& position);
    zqmesh::Vector3 getPosition() const;
    void setRadius(float radius);
    float getRadius() const;
    void setSize(float size);
    float getSize() const;

    void showAngleArc();
    void hideAngleArc();
    bool isAngleArcShown() const;
    void setBeginAngleArc(float angle);
    // Starts the arc at the ring angle under the mouse; returns that angle.
    float setBeginAngleArc(const zqmesh::Vector2& pos, zqmesh::Vector3& point);
    void getIntersectPointAndDegree(const zqmesh::Vector2& pos, zqmesh::Vector3& point,
                                    float& degree);
    void setEndAngleArc(float angle);
    // Unwraps the angle under the mouse across 0/360 once the turn has begun;
    // returns the unwrapped angle.
    float setEndAngleArc(const zqmesh::Vector2& pos, zqmesh::Vector3& point);

    int getRotateAxis() const;
    // The picked ring's colour; (1, 1, 0, 0) with no ring picked.
    Color getRotateAxisColor() const;
    // Axis code of the nearest shown ring under the mouse; it becomes the picked axis.
    int pointPick(const zqmesh::Vector2& pos, const zqmesh::Matrix4& view,
                  const double* projection, const int* viewport);

    bool m_needRerender = true;
    float m_radius = 0.0f;
    float m_size = 0.5f;
    zqmesh::Vector3 m_position;
    int m_pickedAxis = 0;
    AngleShape m_angleShape;
    Circle m_xCircle;
    Circle m_yCircle;
    Circle m_zCircle;
    float m_beginAngle = 0.0f;
    float m_currentAngle = 0.0f;
};

}  // namespace graph

#endif
