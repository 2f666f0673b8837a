/*
 * Runs the gadgets of both sides of a race. For the player, BoxCollected starts the slot machine,
 * whose result is hung on the gadget button as a listener; pressing it launches the effect and
 * EffectFinished puts the button away. Diamonds are the exception and pay out without a press.
 * Opponents skip the reel: AgentGadget draws and launches in one call. Effects that take time are
 * routines, which check their ships again after a wait because these may be gone by then. Draws
 * and uses are noted on the ship concerned.
 */
#include "game/gadgets/GadgetManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/device/Haptics.h"
#include "engine/render/ParticleEffect.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/core/SceneIndex.h"
#include "game/gadgets/Misil.h"
#include "game/ships/SpacePlayer.h"
#include "game/ui/BtnPulse.h"

namespace starlane {

namespace {

// Seconds a muzzle flash is kept before it is removed (its burst is over by then).
constexpr float MuzzleFlashSeconds = 1.0f;

// Notes a gadget on the ship that drew it and, if it went off, fired it.
void Tally(SpaceAgent* ship, int result, bool drawn, bool fired) {
    if (!ship) return;
    if (drawn) ship->gadgetsDrawn.push_back(result);
    if (fired) ship->gadgetsFired.push_back(result);
}

}  // namespace

// Local position at which the reel stops for a result. Fever has no case of its own and shares 0
// with unknown codes.
Vec3 GadgetManager::ReelPosition(int result) {
    switch (result) {
        case DiamondResult:
            return Vec3(0.0f, 4.0f, 0.0f);
        case MisilResult:
            return Vec3(0.0f, 8.0f, 0.0f);
        case MiniMisilResult:
            return Vec3(0.0f, -4.0f, 0.0f);
        default:
            return Vec3(0.0f);
    }
}

const char* GadgetManager::ResultName(int result) {
    switch (result) {
        case FeverResult:
            return "fever";
        case DiamondResult:
            return "diamonds";
        case MisilResult:
            return "missile";
        case MiniMisilResult:
            return "mini-missiles";
        default:
            return "none";
    }
}

// For a draw from 0 to 99, the values 0 to 35 give fever (36 in 100), 36 to 79 a missile (44) and
// 80 to 99 mini-missiles (20). The first scene gives fever whatever was drawn.
int GadgetManager::ResultOfDraw(int a, int buildIndex) {
    if (buildIndex == SceneIndex::FirstScene) return FeverResult;
    if (a <= 35) return FeverResult;
    if (a < 80) return MisilResult;
    return MiniMisilResult;
}

BtnPulse* GadgetManager::FindPulse() const {
    return gadgetActivateBtn ? gadgetActivateBtn->GetComponent<BtnPulse>() : nullptr;
}

void GadgetManager::PlaySound(const Ref<AudioSource>& sound) {
    if (sound) sound->Play();
}

// ---- The slot machine ---------------------------------------------------------------------

void GadgetManager::BoxCollected() {
    if (gadgetActivateBtn) {
        gadgetActivateBtn->GetGameObject().SetActive(true);
        // The button is shown during the spin but cannot be pressed until ApplyResult makes it
        // interactable again.
        gadgetActivateBtn->SetInteractable(false);
    }
    if (BtnPulse* pulse = FindPulse()) {
        pulse->SetEnabled(false);
        pulse->GetTransform().SetLocalScale(Vec3(pulse->shrinkBound));
    }
    // If a spin is already running, the new routine ends at once, so a second box collected
    // meanwhile does not add a second result.
    StartRoutine(SlotMachine());
    if (feverCamera && spacePlayer) {
        feverCamera->follow = &spacePlayer->GetTransform();
        feverCamera->lookAt = &spacePlayer->GetTransform();
    }
}

void GadgetManager::ReelStep() {
    if (!slotMachine) return;
    Transform& reel = slotMachine->GetTransform();
    // The wrap comes before the step, so the reel never rests at startOfSlot itself. If it ran
    // from 8 down to -4 in steps of 1, a reel at -4 would jump to 8 and end this call at 7.
    if (reel.LocalPosition().y <= endOfSlot) reel.SetLocalPosition(Vec3(0.0f, startOfSlot, 0.0f));
    reel.SetLocalPosition(Vec3(0.0f, reel.LocalPosition().y - slotSteps, 0.0f));
}

Routine GadgetManager::SlotMachine() {
    if (inSlot) co_return;
    inSlot = true;
    // Removes the listener of the previous gadget. Without this, a press would fire the old gadget
    // along with the new one, as nothing else here takes listeners off after use.
    if (gadgetActivateBtn) gadgetActivateBtn->OnClick().RemoveAllListeners();
    // This spin's own wait: a later change of timeIntervall leaves it alone.
    const WaitForSeconds step(timeIntervall);
    if (PsSlotStarted) {
        PsSlotStarted->Stop();
        if (PsSlotEnded) PsSlotEnded->GetGameObject().SetActive(false);
        PsSlotStarted->GetGameObject().SetActive(true);
        PsSlotStarted->Play();
    }
    PlaySound(spinSound);
    for (int i = 0; i < FirstPhaseSteps; ++i) {
        ReelStep();
        co_await step;
    }
    randomValue = static_cast<float>(SecondPhaseSteps);
    for (int i = 0; i < SecondPhaseSteps; ++i) {
        ReelStep();
        co_await step;
    }
    World& world = GetWorld();
    // The result is drawn only after the spin, so the steps above have no influence on it; the
    // reel is then set straight to the matching position from wherever it stopped.
    resultInt = ResultOfDraw(world.GetRandom().Range(0, 100), world.Scenes().ActiveSceneIndex());
    if (slotMachine) slotMachine->GetTransform().SetLocalPosition(ReelPosition(resultInt));
    // Enabled before ApplyResult, because a diamond result goes on to switch the pulse off again
    // through EffectFinished.
    if (BtnPulse* pulse = FindPulse()) pulse->SetEnabled(true);
    if (spinSound) spinSound->Stop();
    PlaySound(resultSound);
    ApplyResult(resultInt);
    if (PsSlotEnded) {
        PsSlotEnded->GetGameObject().SetActive(true);
        PsSlotEnded->Play();
    }
    if (PsSlotStarted) {
        PsSlotStarted->Stop();
        PsSlotStarted->GetGameObject().SetActive(false);
    }
    // Cleared last, so that a new spin cannot start while this one is still setting up its result.
    inSlot = false;
}

void GadgetManager::ApplyResult(int result) {
    SpaceAgent* ship = spacePlayer ? spacePlayer->GetComponent<SpaceAgent>() : nullptr;
    // The draw is noted even when there is no button to fire it with. Firing is noted separately,
    // so a gadget that is never pressed shows up only among the drawn ones.
    Tally(ship, result, true, false);
    if (!gadgetActivateBtn) return;
    ui::Button& button = *gadgetActivateBtn;
    button.SetInteractable(true);
    // Each listener notes the press on whichever ship is the player's then, and fires.
    auto fired = [this](int code) {
        Tally(spacePlayer ? spacePlayer->GetComponent<SpaceAgent>() : nullptr, code, false, true);
    };
    switch (result) {
        case FeverResult:
            button.OnClick().AddListener(*this, [this, fired] {
                fired(FeverResult);
                ActivateFeverMode(false, nullptr);
            });
            break;
        case DiamondResult:
            // Diamonds need no press, so they count as fired in the same call that drew them.
            Tally(ship, result, false, true);
            CollectDiamond();
            break;
        case MisilResult:
            button.OnClick().AddListener(*this, [this, fired] {
                fired(MisilResult);
                LaunchMisil(false, nullptr);
            });
            break;
        case MiniMisilResult:
            button.OnClick().AddListener(*this, [this, fired] {
                fired(MiniMisilResult);
                LaunchMiniMisils();
            });
            break;
        default:
            break;
    }
}

// Puts the gadget button away after use. It is made uninteractable before the wait and hidden
// after it, so a second press cannot fire the listener that is still attached.
Routine GadgetManager::EffectFinished(bool wait) {
    Ref<GadgetManager> self(this);
    if (BtnPulse* pulse = FindPulse()) pulse->SetEnabled(false);
    if (gadgetActivateBtn) gadgetActivateBtn->SetInteractable(false);
    if (wait) {
        co_await waitOneSec;
    } else {
        co_await NextFrame{};
    }
    // The manager may have been removed during the wait, so its members are touched only once the
    // Ref confirms that it still exists.
    if (!self) co_return;
    if (gadgetActivateBtn) gadgetActivateBtn->GetGameObject().SetActive(false);
}

void GadgetManager::CollectDiamond() {
    if (SpacePlayer* ship = spacePlayer ? spacePlayer->GetComponent<SpacePlayer>() : nullptr) ship->DiamondPickUp();
    StartRoutine(EffectFinished(true));
    // An icon already in flight is not started again: activating an active object does nothing.
    if (!coinSpriteToSpawn.empty() && coinSpriteToSpawn.front()) coinSpriteToSpawn.front()->SetActive(true);
    GetWorld().GetSystem<Haptics>().Light();
}

void GadgetManager::EnemyKilled() {
    if (SpacePlayer* ship = spacePlayer ? spacePlayer->GetComponent<SpacePlayer>() : nullptr) {
        ++ship->kills;
        if (ship->misilKill) ship->misilKill->Play();
    }
    for (const Ref<GameObject>& icon : killSpriteToSpawn) {
        // Shows the first icon that is not already visible. When all of them are showing, the kill
        // is still counted but gets no icon.
        if (icon && !icon->ActiveInHierarchy()) {
            icon->SetActive(true);
            return;
        }
    }
}

void GadgetManager::BtnVibrate() { GetWorld().GetSystem<Haptics>().Selection(); }

// ---- The opponents' gadgets ---------------------------------------------------------------

int GadgetManager::AgentGadgetDraw(bool fever) {
    // A forced fever uses 0, the low end of the fever band. The bands are stacked: with
    // probabilities of 30, 40 and 20, the values 0 to 30 give fever, 31 to 69 a missile, 70 to 89
    // mini-missiles and 90 to 99 nothing.
    const float a = fever ? 0.0f : static_cast<float>(GetWorld().GetRandom().Range(0, 100));
    if (a <= agFeverProb) return FeverResult;
    if (a > agFeverProb && a < agFeverProb + agMisilProb) return MisilResult;
    if (a >= agFeverProb + agMisilProb && a < agFeverProb + agMisilProb + agMiniProb) return MiniMisilResult;
    return NoResult;
}

void GadgetManager::AgentGadget(SpaceAgent* agent, bool fever) {
    auto listed = [this](SpaceAgent* ship) {
        return ship && agentList && std::find(agentList->begin(), agentList->end(), ship) != agentList->end();
    };
    // A ship that is not on the list is treated as no ship. Fever and mini-missiles then pick a
    // listed opponent at random, while a missile flies without a shooter.
    if (!listed(agent)) agent = nullptr;
    switch (AgentGadgetDraw(fever)) {
        case FeverResult:
            ActivateFeverMode(true, agent);
            break;
        case MisilResult:
            LaunchMisil(true, agent);
            break;
        case MiniMisilResult:
            StartRoutine(MiniMisilGun(true, agent));
            break;
        default:
            break;
    }
    // Taking the ship off the list means it cannot be named or drawn for another gadget. This
    // happens even if the draw gave nothing. The test is repeated because agent may have been set
    // to null above.
    if (listed(agent)) agentList->erase(std::find(agentList->begin(), agentList->end(), agent));
}

// Picks from the list without removing the ship. The result is null for an empty list and also
// when the chosen Ref no longer has a ship, so callers have to check it.
SpaceAgent* GadgetManager::DrawOpponent() {
    if (!agentList || agentList->empty()) return nullptr;
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(agentList->size()));
    return (*agentList)[static_cast<std::size_t>(index)].Get();
}

// ---- Missiles ----------------------------------------------------------------------------

GameObject* GadgetManager::MakeFromTemplate(const Ref<GameObject>& original, const Vec3& position) {
    if (!original || !spaceArea) return nullptr;
    // Templates are inactive, so each copy waits for its fields before it starts.
    return &GetWorld().Instantiate(*original, position, Math::Identity(), &spaceArea->GetTransform());
}

void GadgetManager::LaunchMisil(bool fromAgent, SpaceAgent* agent) {
    if (!spacePlayer) return;
    const Vec3 player = spacePlayer->GetTransform().Position();
    // Both kinds start relative to the player's ship: an opponent's missile appears behind the
    // player on the z axis, not at the opponent.
    const Vec3 start = fromAgent ? player - Vec3(0.0f, 0.0f, AgentMisilBehind) : player + misilOffset;
    if (GameObject* object = MakeFromTemplate(misil, start)) {
        if (Misil* missile = object->GetComponent<Misil>()) {
            missile->gadgetManager = this;
            missile->fromAgent = fromAgent;
            missile->shooter = fromAgent ? agent : spacePlayer->GetComponent<SpaceAgent>();
        }
        object->SetActive(true);
        PlaySound(launchSound);
    }
    if (fromAgent) {
        // An opponent's draw and launch are one event, so both are noted here. The player's were
        // noted by ApplyResult and the button's listener.
        Tally(agent, MisilResult, true, true);
    } else {
        StartRoutine(EffectFinished(false));
    }
}

// The two routines run side by side: the button goes away after a frame while the volley is still
// being fired.
void GadgetManager::LaunchMiniMisils() {
    StartRoutine(MiniMisilGun(false, nullptr));
    StartRoutine(EffectFinished(false));
}

Routine GadgetManager::MiniMisilGun(bool fromAgent, Ref<SpaceAgent> agent) {
    Ref<SpaceAgent> shooter = agent;
    // The shooter is chosen once, before the loop, so that the whole volley comes from the same
    // opponent.
    if (fromAgent && !shooter) shooter = DrawOpponent();
    if (fromAgent) {
        if (!shooter) co_return;
        Tally(shooter.Get(), MiniMisilResult, true, true);
    }
    for (int i = 0; i < MiniMisilCount; ++i) {
        // Even shots start on the negative x side and odd ones on the positive side.
        const float side = i % 2 == 0 ? -MiniMisilSide : MiniMisilSide;
        const Vec3 offset(side, 0.0f, MiniMisilAhead);
        Vec3 start(0.0f);
        if (fromAgent) {
            // Checked on every round, since the ship may vanish between shots; the volley then
            // ends early. Its position is also read anew, so each shot starts from where the ship
            // is now.
            if (!shooter) co_return;
            start = shooter->GetTransform().Position() + offset;
        } else {
            if (!spacePlayer) co_return;
            start = spacePlayer->GetTransform().Position() + offset;
            if (GameObject* flash = MakeFromTemplate(miniMisilFire, start)) {
                flash->SetActive(true);
                GetWorld().Destroy(*flash, MuzzleFlashSeconds);
            }
        }
        if (GameObject* object = MakeFromTemplate(miniMisil, start)) {
            if (Misil* missile = object->GetComponent<Misil>()) {
                missile->gadgetManager = this;
                missile->fromAgent = fromAgent;
                // The player's ship can be used without a test here: it was checked earlier in
                // this round, and the routine has not waited since.
                missile->shooter = fromAgent ? shooter.Get() : spacePlayer->GetComponent<SpaceAgent>();
            }
            object->SetActive(true);
            PlaySound(launchSound);
        }
        co_await forSeconds;
    }
}

// ---- Fever mode --------------------------------------------------------------------------

void GadgetManager::ActivateFeverMode(bool fromAgent, SpaceAgent* agent) {
    if (fromAgent) {
        StartRoutine(FeverModeActivation(true, agent));
        return;
    }
    // Only the player's fever switches the camera; BoxCollected has already aimed it at the ship.
    if (feverCamera) feverCamera->GetGameObject().SetActive(true);
    StartRoutine(FeverModeActivation(false, nullptr));
    StartRoutine(EffectFinished(false));
}

Routine GadgetManager::FeverModeActivation(bool fromAgent, Ref<SpaceAgent> agent) {
    Ref<SpaceAgent> ship;
    if (!fromAgent) {
        if (spacePlayer) ship = spacePlayer->GetComponent<SpaceAgent>();
    } else {
        ship = agent ? agent : Ref<SpaceAgent>(DrawOpponent());
        Tally(ship.Get(), FeverResult, true, true);
    }
    if (!ship || !ship->feverMode) co_return;
    // Activating this object runs FeverMode's OnEnable, which starts the boost; FeverFinished ends
    // it by deactivating the object.
    ship->feverMode->SetActive(true);
    PlaySound(feverSound);
    co_await feverWait;
    if (!fromAgent) {
        FeverFinished(false, 0, nullptr);
    } else if (ship) {
        // A ship removed meanwhile has no fever left to end; without this check the index
        // fallback would end another opponent's.
        FeverFinished(true, 0, ship.Get());
    }
}

// A given ship takes precedence, and xAgent serves as an index into the list only when there is
// none. An index out of range ends nothing. The opponent's branch returns before the camera is
// touched, so a fever of the player that is still running keeps its view.
void GadgetManager::FeverFinished(bool fromAgent, int xAgent, SpaceAgent* agent) {
    if (fromAgent) {
        SpaceAgent* ship = agent;
        if (!ship && agentList && xAgent >= 0 && xAgent < static_cast<int>(agentList->size()))
            ship = (*agentList)[static_cast<std::size_t>(xAgent)].Get();
        if (ship && ship->feverMode) ship->feverMode->SetActive(false);
        return;
    }
    if (spacePlayer) {
        if (SpaceAgent* ship = spacePlayer->GetComponent<SpaceAgent>(); ship && ship->feverMode)
            ship->feverMode->SetActive(false);
    }
    if (feverCamera) feverCamera->GetGameObject().SetActive(false);
}

}  // namespace starlane
