#pragma once
// Exact tests on Box2D shapes, without the 0.01 skin Box2D gives polygons for its solver: these
// agree with ray casts at contact distance (touching counts, any gap does not).

#include <box2d/b2_shape.h>

#include "engine/physics/box_copy.h"

namespace engine {

struct ColliderShape;

// Distance below which two shapes count as touching (float noise only).
constexpr float kTouchSlop = 1e-5f;

// True when p lies inside the shape, or on its surface with dir pointing into it: where a ray
// from p along dir starts inside (Box2D reports no hit there).
bool StartsInside(const b2Shape& shape, const b2Transform& xf, b2Vec2 p, b2Vec2 dir);
// True when p lies inside the shape or on its surface.
bool ContainsPoint(const b2Shape& shape, const b2Transform& xf, b2Vec2 p);
// True when the two shapes overlap or touch.
bool ShapesTouch(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb);
// The same for two shapes of registered colliders at their bodies' places. A copied box
// (ColliderShape::isBox) lends its corners from the copy, which are the Box2D polygon's to the bit,
// so the test reads no Box2D shape for it (at 10,000 characters each such read is a cache miss).
bool ShapesTouch(const ColliderShape& a, const ColliderShape& b);

}  // namespace engine
