// The gadgets of a level scene: the gadget controller with its templates (missile, mini missile,
// muzzle flash), the fever aura on both ship templates and the fever camera, the pickup placer
// with the obstacle packs and pickup templates of assets/gadgets, the whole-screen tap, and the
// HUD of the gadgets: the gadget button with the reel of four symbols in its window, and the
// diamond and kill counters with the icons that fly to them.
//
// The HUD is laid out on the level's canvas (1080 units wide) from its corners, so it reads in
// portrait and landscape alike: the button at the bottom right, the two counters side by side
// in the top right corner, above the page titles and the progress bar.
#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "game/content/GadgetAssets.h"

namespace starlane {

class GadgetDetectTouch;
class GadgetManager;
class GameObject;
class Player;
class SpaceArea;
class SpawnGadgets;
class VirtualCamera;
class World;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui

struct GadgetScene {
    Ref<GadgetManager> manager;
    Ref<SpawnGadgets> placer;
    Ref<GadgetDetectTouch> touch;
    /// The counters' number texts and the kill counter's object (the screen controller's).
    Ref<ui::Text> diamondsText;
    Ref<ui::Text> killsText;
    Ref<GameObject> killCounter;

    /// Builds the gadget objects. `canvas` is the level's HUD canvas; the ship templates get their
    /// fever aura. Without assets (null) the placer has no packs or pickups.
    /// `player` is the profile whose diamonds and kills the counters show.
    static GadgetScene Build(World& world, SpaceArea& area, ui::RectTransform& canvas, Player& player,
                             GameObject& playerTemplate, GameObject& opponentTemplate, const GadgetAssets* assets);
    /// Gives a ship template its fever aura on its feverMode child (left inactive).
    static void EquipFever(World& world, GameObject& shipTemplate, bool agent);
    /// A missile template (inactive): a cone `length` long flying at `speed` units per second,
    /// exploding with `force` within `radius`, with its trail, explosion and sound.
    static GameObject& MakeMisil(World& world, const std::string& name, float length, float speed, float force,
                                 float radius);
};

}  // namespace starlane
