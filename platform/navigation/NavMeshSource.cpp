/*
 * Places one scene object's static geometry in world space for the bake. While enabled the object
 * is listed with the NavigationWorld, which calls appendTo when it gathers geometry. A box goes to
 * addBox with its scale folded into the half extents. A mesh is moved vertex by vertex into a
 * scratch geometry, has its winding and solid columns put right, and is appended last.
 */
#include "platform/navigation/NavMeshSource.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/navigation/NavigationWorld.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {
// The object's up stays this close to vertical: solid columns of a mesh stay upright.
constexpr float kUprightCosine = 0.999f;
} // namespace

void NavMeshSource::onEnable() {
    if (NavigationWorld* world = engine().service<NavigationWorld>())
        world->registerSource(*this);
    else
        log::warning("NavMeshSource on \"" + gameObject().name() +
                     "\": no NavigationWorld service; it is never baked");
}

void NavMeshSource::onDisable() {
    if (NavigationWorld* world = engine().service<NavigationWorld>()) world->unregisterSource(*this);
}

void NavMeshSource::appendTo(NavMeshGeometry& geometry) const {
    const Transform& frame = transform();
    const Vector3 scale = frame.lossyScale();
    if (shape == Shape::Box) {
        // addBox takes a rotation but no scale, so the scale goes in here: size 2 at scale -3
        // gives a half extent of 3.
        const Vector3 half{std::fabs(size.x * scale.x) * 0.5f, std::fabs(size.y * scale.y) * 0.5f,
                           std::fabs(size.z * scale.z) * 0.5f};
        geometry.addBox(frame.transformPoint(center), half, frame.rotation());
        return;
    }

    // Built apart from `geometry` because the mesh's indices count from its own first vertex;
    // append shifts them past the vertices already there.
    NavMeshGeometry placed;
    placed.vertices.reserve(mesh.vertices.size());
    for (const Vector3& vertex : mesh.vertices)
        placed.vertices.push_back(frame.transformPoint(vertex));
    placed.indices = mesh.indices;
    // A mirror turns every triangle over; turn them back so tops still face up.
    if (scale.x * scale.y * scale.z < 0.0f)
        for (std::size_t t = 0; t + 2 < placed.indices.size(); t += 3)
            std::swap(placed.indices[t + 1], placed.indices[t + 2]);
    // The absolute value lets an upside-down object keep its columns too.
    if (std::fabs(frame.up().y) >= kUprightCosine) {
        for (const NavMeshGeometry::SolidColumn& column : mesh.solids) {
            NavMeshGeometry::SolidColumn moved = column;
            for (Vector2& corner : moved.outline) {
                // An outline corner is a ground point: its y holds z.
                const Vector3 world = frame.transformPoint({corner.x, column.bottom, corner.y});
                corner = {world.x, world.z};
            }
            const float bottom =
                frame.transformPoint({column.outline[0].x, column.bottom, column.outline[0].y}).y;
            const float top = frame.transformPoint({column.outline[0].x, column.top, column.outline[0].y}).y;
            // An upside-down object or a negative y scale swaps the two ends.
            moved.bottom = std::min(bottom, top);
            moved.top = std::max(bottom, top);
            placed.solids.push_back(moved);
        }
    }
    geometry.append(placed);
}

} // namespace platform
