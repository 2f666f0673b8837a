// The loading bar of the first scene: it fills in `timeToLoad` seconds, then loads the profile's
// level, or for a new player (level 0) hides itself so that the tutorial of the first scene runs.
//
// Until the first scene holds a tutorial (`sceneHasTutorial` clear), a new player is not left in an
// empty scene: the bar counts the tutorial as done, as winning it would (level 1, saved), and loads
// level 1.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class Player;
namespace ui {
class Image;
}

class MainSceneLoading : public Component {
public:
    /// The filled bar (scene).
    Ref<ui::Image> loadingBar;
    /// Seconds since the bar started.
    float timer = 0.0f;
    /// Seconds the bar takes to fill.
    float timeToLoad = 0.5f;
    /// The load (or the hand-over to the tutorial) has happened.
    bool loaded = false;
    /// The profile, looked up when the bar starts.
    Ref<Player> player;
    /// Whether the first scene holds the tutorial that a new player is left to (scene).
    bool sceneHasTutorial = false;

    void OnEnable() override;
    void Start() override;
    /// Fills the bar; once, on the first frame past timeToLoad, loads or hands over.
    void Update() override;

private:
    void Restart();
};

}  // namespace starlane
