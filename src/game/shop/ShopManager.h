// The shop page: tabbed pages of ship buttons, the selected ship shown as a 3D model that flies in,
// buying ships for diamonds, the progress toward the ships granted by goals, and choosing an owned
// ship for racing (it becomes `currentNave`, its race model `playWithMesh`, which the race set-up
// gives the player's ship).
//
// The opening step (OnEnable, and Open() called by GoShop right before the page shows) hides every
// display model and runs the set-up; the set-up also runs at start. The shop opens on the stored
// page "activeShopPage", the page of the last owned ship chosen.
//
// Buying: only with enough diamonds and for a ship not owned. The ship joins the owned list before
// the diamonds are debited, so the debit's save writes both: a crash or a failed save never leaves
// diamonds spent without the ship (or the ship without the debit).
//
// Traps: every ship id of a button must name a display model under `showParent` and a race model
// in `allUnlockablePrefabs`; the scene keeps the three sets consistent.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Color.h"

namespace starlane {

class ParticleEffect;
class Player;
class RaceManager;
class ShopObject;
namespace ui {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace ui

class ShopManager : public Component {
public:
    static constexpr const char* ActiveShopPageKey = "activeShopPage";
    /// Frames an entering / leaving model may take at most.
    static constexpr int AnimateInSteps = 80;
    static constexpr int AnimateOutSteps = 30;

    /// Where a leaving model flies to (local position).
    Ref<GameObject> endPosition;
    /// Race with the selected ship, shown for an owned ship.
    Ref<ui::Button> playWithBtn;
    Ref<ui::Button> purchaseOptionsBtn;
    Ref<ui::Text> purchaseOptionsExplication;
    Ref<ui::Text> purchaseOptionsPrice;
    /// Fill = progress toward the condition.
    Ref<ui::Image> unlockProgress;
    Ref<GameObject> unlockProgressParent;
    Ref<ui::Text> unlockProgTxt;
    /// Played when a model has arrived.
    Ref<ParticleEffect> animateParticle;
    /// Where an entering model starts (local position).
    Ref<GameObject> startPosition;
    /// The shop pages; the children of page p are its ship buttons (a ShopObject each, and a first
    /// child whose image shows the highlight).
    std::vector<Ref<GameObject>> btnContentParent;
    /// One tab per page.
    std::vector<Ref<ui::Button>> pageButtons;
    /// Tab sprites of the active and of an inactive page.
    std::string pageBtnEnable = "button";
    std::string pageBtnDisable = "box";
    /// Shows the active page.
    Ref<ui::ScrollRect> scrollRect;
    /// Its children are the display models, named by ship id.
    Ref<GameObject> showParent;
    /// Race models of all ships, named by ship id.
    std::vector<Ref<GameObject>> allUnlockablePrefabs;
    /// Lower-case names of allUnlockablePrefabs, same order.
    std::vector<std::string> unlockAblePrefabs;
    /// Race model of the selected ship.
    Ref<GameObject> playWithMesh;
    /// The profile.
    Ref<Player> player;
    /// Optional: the race controller whose player ship gets playWithMesh.
    Ref<RaceManager> raceManager;
    /// Optional: the shop page; the display models show only while it is visible.
    Ref<GameObject> shopPage;
    /// Id of the ship selected in the shop (lower case).
    std::string selectedPrefab;
    /// Id selected before the last touch.
    std::string previousSelected;

    void OnEnable() override;
    void Start() override;
    /// Shows the display models with the shop page, hides them with it.
    void LateUpdate() override;

    /// The opening step (see the top of the file).
    void Open();
    /// Tab n: shows page n.
    void ActivatePage(int n);
    /// A ship button was touched.
    void ClickedInShop(ShopObject& button);
    /// Buys the selected ship for `price` diamonds (see the top of the file).
    void Buy(int price);
    /// Adds the lower-case name of `model` to the owned ships and saves.
    void UnlockPrefab(const GameObject& model);
    /// Refreshes the display model.
    void ShopShow();
    /// Refreshes the buttons, the price or progress, and the selection for racing.
    void ShopButtonsColor();

    int ActivePage() const { return activePage; }
    static constexpr ui::Color BtnClickedCol() { return ui::Color{136.0f / 255.0f, 211.0f / 255.0f, 0.0f, 1.0f}; }
    static constexpr ui::Color BtnNotClickedCol() {
        return ui::Color{126.0f / 255.0f, 106.0f / 255.0f, 175.0f / 255.0f, 1.0f};
    }

private:
    void SetUp();
    void SetPlayWithMesh(const std::string& id);
    GameObject* ShowModel(const std::string& id) const;
    Routine AnimateIn(Ref<GameObject> model);
    Routine AnimateOut(Ref<GameObject> model);

    std::vector<std::string> showList;
    Ref<GameObject> buttonParent;
    int fuerza = 1;
    int activePage = 0;
    WaitForEndOfFrame waitFrame;
};

}  // namespace starlane
