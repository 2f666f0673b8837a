// The level handler: one object for the whole run of the app, kept through scene loads, that maps
// the profile's level number to a scene and loads it. It also holds the countdown sounds and the
// game music, which therefore play on across levels.
//
// Scenes by build index (S = the number of scenes in the build): 0 the first scene (loading bar
// and tutorial, profile level 0), 1 the bonus level, L + 1 regular level L for L = 1 ... S - 2.
// A level number past the last level wraps to level 1, sublevel 0 (saved).
//
// Traps:
// - One per world (World::ClaimInstance); a copy made by a later scene destroys itself at
//   creation, so the sounds of the first handler play on.
// - The profile is looked up again before every load: it is the `Player` of the scene loaded last.
// - Loads asked for during a frame happen at its end (World::LoadScene).
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class AudioSource;
class Player;

class LevelHandler : public Component {
public:
    /// The single instance of this world, or null.
    static LevelHandler* Instance(World& world);

    /// The profile of the scene, looked up at creation, at start and before every load.
    Ref<Player> player;
    /// The shop has been visited during this run of the app.
    bool shopClicked = false;
    /// Index 0: the tick of each countdown number; index 1: the start sound.
    std::vector<Ref<AudioSource>> countdown;
    /// The game music; the countdown halves its volume. Unset: the countdown shows no numbers.
    Ref<AudioSource> gameSound;
    /// At start in a scene other than the first, load the profile's level at once (a level scene
    /// opened on its own goes to the player's level). Tools that open a level scene to stay in it
    /// clear this on the handler they build.
    bool goToProfileLevel = true;

    /// Build index of the scene of profile level `level` in a build of `sceneCount` scenes; -1 when
    /// the level is past the last one (LoadNextLevel wraps it to level 1).
    static int SceneOfLevel(int level, int sceneCount);

    /// Claims the instance (a second copy destroys itself), survives scene loads, finds the profile.
    void Awake() override;
    /// Finds the profile; made outside the first scene, LoadNextLevel() at once (see goToProfileLevel).
    void Start() override;
    void OnDestroy() override;

    /// Loads the scene of the profile's level: scene 0 for level 0, L + 1 for level L, and past the
    /// last level level 1 (sublevel 0, saved), scene 2.
    void LoadNextLevel();
    /// Sets the profile to level i, sublevel 0, saves it, then LoadNextLevel().
    void LoadOtherLevel(int i);
    /// Loads the bonus level, scene 1.
    void LoadBonusLevel();

private:
    void FindPlayer();

    /// Build index of the scene this handler was made in.
    int createdInScene = -1;
};

}  // namespace starlane
