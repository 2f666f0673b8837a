/*
 * Lets the player browse ships, buy them and choose the one to race, with the models sliding in
 * and out of view. Opening runs SetUp, which rebuilds the id lists and button listeners and ends
 * in ShopShow; a click or a purchase leads back to ShopShow as well. ShopShow moves the models,
 * then ShopButtonsColor updates the buttons and either equips an owned ship or presents a locked
 * one. These steps share selectedPrefab, a lower-case id that must be set before ShopShow runs.
 * The chosen race model is held both here and in the RaceManager's copy.
 */
#include "game/shop/ShopManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"
#include "game/race/RaceManager.h"
#include "game/shop/ShopObject.h"

namespace starlane {

namespace {

// Exact, case-sensitive search: the first match's index, or -1. Ids therefore have to be
// lower-cased before they are looked up in the lists SetUp builds.
int IndexOf(const std::vector<std::string>& list, const std::string& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Normalised linear interpolation of rotations (the shorter way), factor clamped to [0, 1].
Quat Nlerp(const Quat& a, const Quat& b, float t) {
    // Callers pass delta time times a rate, which a slow frame can push past 1. At fuerza 4, a 0.5
    // s frame with the extra factor 2 gives 4, clamped to 1, so the turn lands on the target
    // instead of overshooting.
    t = Math::Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping b when the dot product is
    // negative keeps the blend on the short arc.
    const Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + target * t);
}

// Switches the component's whole object, not just the component. An unset reference is ignored, so
// the page may lack some of its widgets.
template <class T>
void Show(const Ref<T>& component, bool visible) {
    if (T* target = component.Get()) target->GetGameObject().SetActive(visible);
}

void Show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* target = object.Get()) target->SetActive(visible);
}

void SetText(const Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* label = text.Get()) label->SetText(value);
}

}  // namespace

void ShopManager::OnEnable() { Open(); }

// Repeating SetUp after OnEnable is harmless for the buttons, as it clears their listeners before
// adding new ones.
void ShopManager::Start() { SetUp(); }

void ShopManager::LateUpdate() {
    GameObject* page = shopPage.Get();
    GameObject* models = showParent.Get();
    if (!page || !models) return;
    const bool visible = page->ActiveInHierarchy();
    // The models follow the page's visibility in the hierarchy, so closing any parent of the page
    // hides them too. SetActive is called only on a change.
    if (models->ActiveSelf() != visible) models->SetActive(visible);
}

// Hides the models first, so that ShopShow finds none to slide out and AnimateIn sees an inactive
// model and plays the full entrance.
void ShopManager::Open() {
    if (GameObject* parent = showParent.Get()) {
        Transform& models = parent->GetTransform();
        for (int i = 0; i < models.ChildCount(); ++i) models.GetChild(i).GetGameObject().SetActive(false);
    }
    SetUp();
}

void ShopManager::SetUp() {
    fuerza = 4;
    selectedPrefab = player ? ScriptableReward::LowerCase(player->currentNave) : "";
    // Covers both a missing profile and one that names no ship.
    if (selectedPrefab.empty()) selectedPrefab = "nave0";
    showList.clear();
    if (GameObject* parent = showParent.Get()) {
        Transform& models = parent->GetTransform();
        // Entry i must stay the name of child i, because ShowModel uses the index found here to
        // fetch the child.
        for (int i = 0; i < models.ChildCount(); ++i)
            showList.push_back(ScriptableReward::LowerCase(models.GetChild(i).GetGameObject().Name()));
    }
    unlockAblePrefabs.clear();
    // An unset model still takes a slot, keeping the indices equal to those of
    // allUnlockablePrefabs.
    for (const Ref<GameObject>& model : allUnlockablePrefabs)
        unlockAblePrefabs.push_back(model ? ScriptableReward::LowerCase(model->Name()) : std::string());

    const Ref<ShopManager> self(this);
    for (const Ref<GameObject>& page : btnContentParent) {
        if (!page) continue;
        Transform& buttons = page->GetTransform();
        for (int i = 0; i < buttons.ChildCount(); ++i) {
            GameObject& object = buttons.GetChild(i).GetGameObject();
            ui::Button* button = object.GetComponent<ui::Button>();
            ShopObject* ship = object.GetComponent<ShopObject>();
            if (!button || !ship) continue;
            // SetUp runs at every opening; without this, one click would call ClickedInShop once
            // for each earlier run.
            button->OnClick().RemoveAllListeners();
            const Ref<ShopObject> target(ship);
            // The listener outlives this loop, so it holds references by value and tests both at
            // the click.
            button->OnClick().AddListener(*this, [self, target] {
                if (self && target) self->ClickedInShop(*target);
            });
        }
    }
    // The race model of the profile's ship as stored (not lower-cased), else the first.
    const int stored = player ? IndexOf(unlockAblePrefabs, player->currentNave) : -1;
    // Only a provisional choice: the ShopShow call below ends in SetPlayWithMesh, which replaces
    // it when the selected ship is owned and listed.
    if (stored >= 0) {
        playWithMesh = allUnlockablePrefabs[static_cast<std::size_t>(stored)];
    } else if (!allUnlockablePrefabs.empty()) {
        playWithMesh = allUnlockablePrefabs.front();
    }
    if (RaceManager* race = raceManager.Get()) race->shopManager.playWithMesh = playWithMesh;
    ActivatePage(GetWorld().Prefs().GetInt(ActiveShopPageKey, 0));
    ShopShow();
}

// Shows page n and hides the others. An n outside the list hides them all and clears buttonParent,
// and the scroll view then keeps its old content.
void ShopManager::ActivatePage(int n) {
    activePage = n;
    for (std::size_t i = 0; i < btnContentParent.size(); ++i) Show(btnContentParent[i], static_cast<int>(i) == n);
    for (std::size_t i = 0; i < pageButtons.size(); ++i) {
        if (ui::Button* tab = pageButtons[i].Get()) {
            if (ui::Image* image = tab->GetComponent<ui::Image>())
                image->SetSprite(static_cast<int>(i) == n ? pageBtnEnable : pageBtnDisable);
        }
    }
    const bool inRange = n >= 0 && n < static_cast<int>(btnContentParent.size());
    buttonParent = inRange ? btnContentParent[static_cast<std::size_t>(n)] : Ref<GameObject>();
    if (ui::ScrollRect* scroll = scrollRect.Get(); scroll && buttonParent)
        scroll->SetContent(buttonParent->GetComponent<ui::RectTransform>());
}

void ShopManager::ClickedInShop(ShopObject& button) {
    // Must be saved before the selection changes, since ShopShow slides this model out.
    previousSelected = selectedPrefab;
    selectedPrefab = ScriptableReward::LowerCase(button.objectMeta.rewardNave);
    ShopShow();
}

// Returns null for an unknown id, and also when the parent has lost children since showList was
// built.
GameObject* ShopManager::ShowModel(const std::string& id) const {
    const int index = IndexOf(showList, id);
    GameObject* parent = showParent.Get();
    if (index < 0 || !parent || index >= parent->GetTransform().ChildCount()) return nullptr;
    return &parent->GetTransform().GetChild(index).GetGameObject();
}

void ShopManager::ShopShow() {
    GameObject* model = ShowModel(selectedPrefab);
    GameObject* old = previousSelected.empty() ? nullptr : ShowModel(previousSelected);
    // Stops slides still in progress, which can leave models active halfway; the loop below tidies
    // them. Going from A to B and quickly on to C, A is neither old nor new and is hidden at once,
    // while B slides out and C slides in.
    StopAllRoutines();
    if (GameObject* parent = showParent.Get()) {
        Transform& models = parent->GetTransform();
        for (int i = 0; i < models.ChildCount(); ++i) {
            GameObject& shown = models.GetChild(i).GetGameObject();
            if (!shown.ActiveSelf()) continue;
            // Clicking the selected ship again makes old and new the same model, which must not be
            // sent out; it stays active and AnimateIn only centres it.
            if (&shown == old && old != model && previousSelected != selectedPrefab) {
                StartRoutine(AnimateOut(&shown));
            } else if (&shown != model) {
                shown.SetActive(false);
            }
        }
    }
    if (model) StartRoutine(AnimateIn(model));
    ShopButtonsColor();
}

void ShopManager::SetPlayWithMesh(const std::string& id) {
    const int index = IndexOf(unlockAblePrefabs, id);
    // An id without a race model leaves the previous choice in place, here and in the RaceManager.
    if (index < 0) return;
    playWithMesh = allUnlockablePrefabs[static_cast<std::size_t>(index)];
    if (RaceManager* race = raceManager.Get()) race->shopManager.playWithMesh = playWithMesh;
}

// Besides colouring the highlights, this finds the selected button and its page, then acts on
// ownership: an owned ship is equipped and saved at once, with no further confirmation, while a
// locked one gets a price or a progress bar.
void ShopManager::ShopButtonsColor() {
    ShopObject* selected = nullptr;
    for (std::size_t p = 0; p < btnContentParent.size(); ++p) {
        if (!btnContentParent[p]) continue;
        Transform& buttons = btnContentParent[p]->GetTransform();
        for (int i = 0; i < buttons.ChildCount(); ++i) {
            GameObject& object = buttons.GetChild(i).GetGameObject();
            ShopObject* ship = object.GetComponent<ShopObject>();
            if (!ship) continue;
            const bool match = ship->objectMeta.rewardNave == selectedPrefab;
            if (object.GetTransform().ChildCount() > 0) {
                if (ui::Image* highlight = object.GetTransform().GetChild(0).GetGameObject().GetComponent<ui::Image>())
                    highlight->SetColor(match ? BtnClickedCol() : BtnNotClickedCol());
            }
            if (match) {
                selected = ship;
                // Remembers the page holding the selection without switching to it. It is written
                // to the preferences only for an owned ship, and SetUp opens that page next time.
                activePage = static_cast<int>(p);
            }
        }
    }
    if (!player) return;
    // A profile may come without a list; creating it here keeps the dereference below valid.
    if (!player->unlockedNaves) player->unlockedNaves = std::make_shared<std::vector<std::string>>();
    const std::vector<std::string>& owned = *player->unlockedNaves;
    ui::Button* buy = purchaseOptionsBtn.Get();
    if (IndexOf(owned, selectedPrefab) >= 0) {
        GetWorld().Prefs().SetInt(ActiveShopPageKey, activePage);
        GetWorld().Prefs().Flush();
        Show(playWithBtn, true);
        Show(purchaseOptionsExplication, false);
        Show(purchaseOptionsPrice, false);
        Show(unlockProgressParent, false);
        Show(purchaseOptionsBtn, false);
        SetPlayWithMesh(selectedPrefab);
        player->currentNave = selectedPrefab;
        player->SavePlayer();
        return;
    }
    Show(playWithBtn, false);
    Show(purchaseOptionsBtn, true);
    if (!selected) return;
    const ScriptableReward& meta = selected->objectMeta;
    const Ref<ShopManager> self(this);
    // Replaces the previous ship's listener, so that a click cannot also charge an old price. The
    // price is captured by value because the listener outlives this call; the ship is not
    // captured, as Buy reads selectedPrefab at the click.
    const auto sellFor = [&](int price) {
        if (!buy) return;
        buy->OnClick().RemoveAllListeners();
        buy->OnClick().AddListener(*this, [self, price] {
            if (self) self->Buy(price);
        });
    };
    // For ships earned by play: a count of 3 against an amount of 4 fills the bar to 0.75 and
    // reads "3/4". The buy button is hidden and loses its listener, so no earlier price stays
    // attached.
    const auto progress = [&](int count) {
        Show(purchaseOptionsExplication, true);
        Show(purchaseOptionsPrice, false);
        Show(unlockProgressParent, true);
        if (ui::Image* fill = unlockProgress.Get())
            fill->SetFillAmount(static_cast<float>(static_cast<double>(count) / meta.amount));
        SetText(unlockProgTxt, std::to_string(count) + "/" + std::to_string(meta.amount));
        SetText(purchaseOptionsExplication, meta.explicationText);
        if (buy) buy->OnClick().RemoveAllListeners();
        Show(purchaseOptionsBtn, false);
    };
    // The first flag set wins, so a ship marked both buyable and kills is sold for coins. With no
    // flag set it costs 1000.
    if (meta.buyable) {
        Show(purchaseOptionsExplication, false);
        Show(purchaseOptionsPrice, true);
        Show(unlockProgressParent, false);
        SetText(purchaseOptionsPrice, std::to_string(meta.amount));
        sellFor(meta.amount);
    } else if (meta.kills) {
        progress(player->killcounter);
    } else if (meta.daily) {
        progress(player->daysPlayed);
    } else if (meta.liga || meta.gamesPlayed) {
        progress(player->racesPlayed);
    } else {
        Show(purchaseOptionsExplication, false);
        Show(purchaseOptionsPrice, true);
        Show(unlockProgress, false);
        SetText(purchaseOptionsPrice, "1000");
        sellFor(1000);
    }
}

void ShopManager::Buy(int price) {
    // Coins equal to the price are enough: 1000 coins buy a 1000 ship and leave 0. A refusal is
    // silent.
    if (!player || player->coins < price) return;
    if (!player->unlockedNaves) player->unlockedNaves = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& owned = *player->unlockedNaves;
    // Stops a second click from charging again for a ship already bought.
    if (IndexOf(owned, selectedPrefab) >= 0) return;
    // The ship first, so the debit's save holds both (see the top of the file).
    owned.push_back(selectedPrefab);
    if (GameManager* game = GameManager::Instance(GetWorld())) {
        game->OnCoinCollect(-price);
    } else {
        player->coins -= price;
        player->SavePlayer();
    }
    // The ship is owned now, so this refresh takes the owned branch of ShopButtonsColor and equips
    // it.
    ShopShow();
}

void ShopManager::UnlockPrefab(const GameObject& model) {
    if (!player) return;
    if (!player->unlockedNaves) player->unlockedNaves = std::make_shared<std::vector<std::string>>();
    const std::string id = ScriptableReward::LowerCase(model.Name());
    // Adds the id only once, but the profile is saved either way. The selection and the buttons
    // are left as they are.
    if (IndexOf(*player->unlockedNaves, id) < 0) player->unlockedNaves->push_back(id);
    player->SavePlayer();
}

// The model must exist at the start, which ShopShow checks. After each wait it is tested again
// before the transform reference t is used, since the object may have gone meanwhile.
Routine ShopManager::AnimateIn(Ref<GameObject> model) {
    Transform& t = model->GetTransform();
    const auto arrive = [&] {
        t.SetLocalPosition(Vec3(0.0f));
        t.SetLocalRotation(Math::Identity());
    };
    // A model already on show within 30 units of the centre skips the entrance, as when ShopShow
    // runs again after a purchase.
    if (model->ActiveSelf() && glm::length(t.LocalPosition()) < 30.0f) {
        arrive();
        if (ParticleEffect* effect = animateParticle.Get()) effect->Play();
        co_return;
    }
    t.SetLocalPosition(startPosition ? startPosition->GetTransform().LocalPosition() : Vec3(0.0f, 0.0f, 0.0f));
    t.SetLocalRotation(Math::Euler(0.0f, 0.0f, -30.0f));
    model->SetActive(true);
    for (int i = 0;;) {
        const float dt = GetWorld().GetTime().DeltaTime();
        // Each frame covers a fraction of the remaining way: at 0.02 s and fuerza 4 that is 8
        // percent, so 100 units become 92, then about 84.6. The steps shrink and never quite
        // arrive, hence the snap once under 1 unit.
        t.SetLocalPosition(Math::Lerp(t.LocalPosition(), Vec3(0.0f), dt * static_cast<float>(fuerza)));
        t.SetLocalRotation(Nlerp(t.LocalRotation(), Math::Identity(), dt * static_cast<float>(fuerza) * 0.5f));
        co_await waitFrame;
        if (!model) co_return;
        if (glm::length(t.LocalPosition()) < 1.0f) {
            if (ParticleEffect* effect = animateParticle.Get()) effect->Play();
            const float step = GetWorld().GetTime().DeltaTime() * static_cast<float>(fuerza);
            t.SetLocalPosition(Math::Lerp(t.LocalPosition(), Vec3(0.0f), step));
            t.SetLocalRotation(Nlerp(t.LocalRotation(), Math::Identity(), step * 4.0f));
            arrive();
            co_return;
        }
        // Bounds the routine even if delta time is 0 and the model does not move; it is then
        // placed at the centre directly.
        if (++i >= AnimateInSteps) {
            arrive();
            if (ParticleEffect* effect = animateParticle.Get()) effect->Play();
            co_return;
        }
    }
}

Routine ShopManager::AnimateOut(Ref<GameObject> model) {
    Transform& t = model->GetTransform();
    // Starts from the centre, even if the entrance was cut short by ShopShow.
    t.SetLocalPosition(Vec3(0.0f));
    t.SetLocalRotation(Math::Identity());
    model->SetActive(true);
    const Vec3 end = endPosition ? endPosition->GetTransform().LocalPosition() : Vec3(0.0f);
    for (int i = 0;;) {
        const float step = GetWorld().GetTime().DeltaTime() * static_cast<float>(fuerza);
        t.SetLocalPosition(Math::Lerp(t.LocalPosition(), end, step));
        t.SetLocalRotation(Nlerp(t.LocalRotation(), Math::Euler(0.0f, 0.0f, 30.0f), step * 2.0f));
        if (std::fabs(t.LocalPosition().y) < 0.1f) {
            model->SetActive(false);
            co_return;
        }
        co_await waitFrame;
        if (!model) co_return;
        // The easing only approaches its end point, so this limit makes sure the model is hidden
        // at last.
        if (++i >= AnimateOutSteps) {
            model->SetActive(false);
            co_return;
        }
    }
}

}  // namespace starlane
