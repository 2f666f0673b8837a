// The gadget controller of a level: the slot machine that a gift box starts, the gadget button
// that fires what it stopped on, the gadgets themselves (fever mode, a missile, a burst of mini
// missiles), the opponents' gadgets drawn from fixed shares, and the kill and diamond icons that
// fly to their counters.
//
// The button moves hidden -> spinning (BoxCollected) -> waiting (end of the spin: interactable,
// pulsing, one press listener) -> ending (EffectFinished: not interactable) -> hidden a frame
// later (1 s after the diamond result). A tap anywhere (GadgetDetectTouch) presses it.
//
// Timeline of a spin: 30 reel steps, then 60 more, each followed by a wait of timeIntervall
// (2.25 s at the default), then the result: 0 fever mode, 1 diamonds, 2 missile, 3 mini missiles.
// The draw gives 0 for a <= 35, 2 for 35 < a < 80 and 3 for a >= 80 (a uniform in 0..99), and
// always 0 in the first scene (the tutorial); the diamond result stands ready but is never drawn.
//
// Traps:
// - agentList is the race controller's opponent list itself: AgentGadget removes from it every
//   opponent that used a gadget, and the race start hands the list over (with spaceArea).
// - EffectFinished and the opponents' fever may run on another component (the race controller at
//   the finish); they hold a handle to this manager and stop when it is gone.
// - Missiles and muzzle flashes are made from their templates as children of spaceArea; nothing
//   is fired before the race start has set it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace starlane {

class AudioSource;
class BtnPulse;
class ParticleEffect;
class SpaceAgent;
class VirtualCamera;
namespace ui {
class Button;
}

class GadgetManager : public Component {
public:
    // Result codes of the slot machine (resultInt).
    static constexpr int FeverResult = 0;
    static constexpr int DiamondResult = 1;
    static constexpr int MisilResult = 2;
    static constexpr int MiniMisilResult = 3;
    /// No gadget (an opponent's draw past the three shares, when they add up to less than 100).
    static constexpr int NoResult = -1;
    /// Reel steps of the two spin phases.
    static constexpr int FirstPhaseSteps = 30;
    static constexpr int SecondPhaseSteps = 60;
    /// Mini missiles in a burst, their side offset and how far ahead of the firing ship they start.
    static constexpr int MiniMisilCount = 20;
    static constexpr float MiniMisilSide = 5.0f;
    static constexpr float MiniMisilAhead = 20.0f;
    /// How far behind the player's ship an opponent's missile starts (units).
    static constexpr float AgentMisilBehind = 10.0f;

    /// The reel's local position for a result code (reel units; the artwork puts the symbols there).
    static Vec3 ReelPosition(int result);
    /// A result code's name in reports: "fever", "diamonds", "missile", "mini-missiles".
    static const char* ResultName(int result);
    /// The result of a draw `a` in 0..99 in a scene of this build index.
    static int ResultOfDraw(int a, int buildIndex);

    /// The player's ship object (set by the race set-up).
    Ref<GameObject> spacePlayer;
    /// The camera used while the player's fever mode runs; its object is inactive otherwise.
    Ref<VirtualCamera> feverCamera;
    /// The track object: parent of every missile and muzzle flash made here (set at race start).
    Ref<GameObject> spaceArea;
    /// The opponents that have not used a gadget: the race controller's list (set at race start).
    std::shared_ptr<std::vector<Ref<SpaceAgent>>> agentList;
    /// Templates of the missile and of the mini missile, each carrying a Misil.
    Ref<GameObject> misil;
    Ref<GameObject> miniMisil;
    /// Plays while the reel spins, and when it stops.
    Ref<ParticleEffect> PsSlotStarted;
    Ref<ParticleEffect> PsSlotEnded;
    /// Template of the muzzle flash of the player's mini missiles.
    Ref<GameObject> miniMisilFire;
    /// The reel strip: the spin moves it along its local y.
    Ref<GameObject> slotMachine;
    /// Lower wrap point of the reel's local y during the spin, and where it jumps back to.
    float endOfSlot = -0.15f;
    float startOfSlot = 0.3f;
    /// Drop of the reel's local y per spin step (reel units).
    float slotSteps = 0.03f;
    /// Seconds between spin steps.
    float timeIntervall = 0.025f;
    /// The gadget button.
    Ref<ui::Button> gadgetActivateBtn;
    /// Steps of the second spin phase; set to 60 when it begins.
    float randomValue = 0.0f;
    /// Result code of the last spin.
    int resultInt = 0;
    /// Pools of kill icons (not tagged "diamond") and diamond icons (tagged "diamond"), each
    /// carrying a SpawnDiamondSprite; inactive when idle.
    std::vector<Ref<GameObject>> killSpriteToSpawn;
    std::vector<Ref<GameObject>> coinSpriteToSpawn;
    /// Interval between mini missiles.
    WaitForSeconds forSeconds{0.1f};
    /// A spin is running.
    bool inSlot = false;
    /// Start offset of the player's missile from the ship (units).
    Vec3 misilOffset{0.0f, 2.0f, 20.0f};
    /// Delay before the button hides after the diamond result.
    WaitForSeconds waitOneSec{1.0f};
    /// Duration of fever mode.
    WaitForSeconds feverWait{4.0f};
    /// Opponents' shares of fever mode, the missile and mini missiles (percent).
    float agFeverProb = 40.0f;
    float agMisilProb = 25.0f;
    float agMiniProb = 35.0f;
    /// Sounds: the reel's steps, its stop on a result, a launch, fever mode (each may be unset).
    Ref<AudioSource> spinSound;
    Ref<AudioSource> resultSound;
    Ref<AudioSource> launchSound;
    Ref<AudioSource> feverSound;

    /// The gift box's call: shows the button (not interactable, shrunk, no pulse), starts the spin,
    /// points the fever camera at the player's ship.
    void BoxCollected();
    /// The spin: 90 reel steps, the draw, the result on the button. A second one while a spin
    /// runs ends at once.
    Routine SlotMachine();
    /// Ends the button's gadget: not interactable, no pulse; hidden 1 s (wait) or a frame later.
    /// May run on another component.
    Routine EffectFinished(bool wait);
    /// The diamond result: one diamond for the race, and a diamond icon that credits one more.
    void CollectDiamond();
    /// A kill by the player: the kill effect, and a kill icon that credits it on arrival (none
    /// when every icon is in flight).
    void EnemyKilled();
    /// An opponent's gadget from a gadget checkpoint; an agent not in agentList counts as none.
    void AgentGadget(SpaceAgent* agent, bool fever);
    /// The opponent's draw: a uniform in 0..99 (0 when `fever`) against the three shares, giving
    /// fever mode, the missile, mini missiles, or NoResult.
    int AgentGadgetDraw(bool fever);
    /// The Selection haptic, for a control's press.
    void BtnVibrate();

    // The gadgets.
    /// A missile: the player's 2 above and 20 ahead of the ship, an opponent's 10 behind the player.
    void LaunchMisil(bool fromAgent, SpaceAgent* agent);
    /// The player's burst of mini missiles.
    void LaunchMiniMisils();
    /// Twenty mini missiles 0.1 s apart, left and right in turn, from the player's ship or from an
    /// opponent (the named one, else one drawn from agentList).
    Routine MiniMisilGun(bool fromAgent, Ref<SpaceAgent> agent);
    /// Fever mode for the player (with the fever camera) or for an opponent.
    void ActivateFeverMode(bool fromAgent, SpaceAgent* agent);
    /// Fever on the chosen ship for feverWait, then FeverFinished for it.
    Routine FeverModeActivation(bool fromAgent, Ref<SpaceAgent> agent);
    /// Ends fever mode: an opponent's (agent, else agentList[xAgent]) or the player's with its camera.
    void FeverFinished(bool fromAgent, int xAgent, SpaceAgent* agent);

    /// The button's pulse, looked up on the button's object; null when it has none.
    BtnPulse* FindPulse() const;

private:
    void ReelStep();
    void ApplyResult(int result);
    SpaceAgent* DrawOpponent();
    GameObject* MakeFromTemplate(const Ref<GameObject>& original, const Vec3& position);
    void PlaySound(const Ref<AudioSource>& sound);
};

}  // namespace starlane
