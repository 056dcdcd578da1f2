#pragma once
/// Static geometry for the level's navmesh. Scene builders put one on the floor, each wall,
/// crate and obstacle: a box (`center` and `size` in the object's own space, so it moves, turns
/// and scales with the object) or a mesh. While enabled it is registered with the
/// NavigationWorld, which bakes every registered source when the scene has loaded.
///
/// Limits: the geometry is read at bake time; moving a source afterwards changes nothing until
/// the next bake (`NavigationWorld::bakeFromSources`). A mesh's winding is used as given (a
/// mirroring scale is undone), so its walkable tops must face up; a box always faces out.

#include "platform/core/Component.h"
#include "platform/core/Vector.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace platform {

class NavMeshSource : public Component {
public:
    enum class Shape { Box, Mesh };

    Shape shape = Shape::Box;
    Vector3 center{};
    Vector3 size{1.0f, 1.0f, 1.0f};
    /// For Shape::Mesh, in the object's own space.
    NavMeshGeometry mesh;

    /// This source in world space, after what `geometry` holds.
    void appendTo(NavMeshGeometry& geometry) const;

protected:
    void onEnable() override;
    void onDisable() override;
};

} // namespace platform
