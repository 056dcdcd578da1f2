#pragma once
/// What a renderer paints a surface with: named colour and number properties that the drawing
/// layer hands to its shaders ("_Color" for the lit tint, "_TintColor" for additive effects such
/// as a muzzle flash). The game darkens a weapon in shadow and fades a flash by writing them.
/// A surface whose tint the game animates keeps its own colour in "_BaseColor" (the drawing
/// layer paints "_BaseColor" times "_Color"), so a weapon shaded back to white keeps its finish.
///
/// Limits: only colours and numbers; textures and shaders belong to the drawing layer, which
/// reads `name()` to pick one. Absent properties read as the fallback given (opaque white for
/// colours, 0 for numbers). Main thread only.

#include "platform/core/Color.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

/// The procedural pattern a lit surface is painted with, so that what a player sees reads at a
/// glance as a wall, a floor, a crate or skin. The pattern follows the surface in world space, so
/// a long wall gets more bricks rather than stretched ones.
enum class Surface {
    Plain,    ///< flat colour with a little noise dirt
    Brick,    ///< brick courses with mortar lines
    Concrete, ///< blotchy grey slabs
    Planks,   ///< wooden planks with grain (crates, floors of barns)
    Tiles,    ///< square tiles with grout (hospital floors, kitchens)
    Metal,    ///< brushed metal, a little shine (barrels, weapons)
    Grass,    ///< grass and soil blades
    Dirt,     ///< earth and gravel
    Skin,     ///< mottled skin (zombies)
    Cloth,    ///< woven cloth, torn and stained (zombies' clothes)
    Glow,     ///< lit by itself, no shading (lamps, pickups' glow, the flash)
};

class Material {
public:
    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }

    /// The pattern under "_Color"'s tint; `patternScale` is how many metres one repeat spans.
    Surface surface = Surface::Plain;
    float patternScale = 1.0f;

    bool hasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
    Color getColor(std::string_view property, Color fallback = Color::white()) const {
        const auto found = colors_.find(property);
        return found == colors_.end() ? fallback : found->second;
    }
    void setColor(std::string_view property, Color value) { colors_[std::string(property)] = value; }

    float getFloat(std::string_view property, float fallback = 0.0f) const {
        const auto found = floats_.find(property);
        return found == floats_.end() ? fallback : found->second;
    }
    void setFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }

private:
    std::string name_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace platform
