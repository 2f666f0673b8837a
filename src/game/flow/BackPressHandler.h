// The back key (the phone's back button; Escape on a desktop): it closes the privacy pop-ups
// first, then the exit pop-up, returns from a secondary page to the start menu, and on the start
// menu or during a race asks whether to quit. Only on the first-start screen does it quit at once.
//
// GoBack(), first matching rule wins:
//  1. the first-start screen is visible: quit;
//  2. the first visible privacy object k (k = 1, 2, ...) that has a rule: k = 1 hides object 0;
//     k = 2 presses object 5's button when object 4 is visible, else object 3's; other indices
//     are passed over;
//  3. the exit pop-up is visible: hide it;
//  4. by the screen controller's page: Play, StartMenu show the exit pop-up; Shop, Configuration,
//     AboutPage, MapPage go home; the others do nothing.
// "Visible" is active in the hierarchy.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace starlane {

class GameManager;

class BackPressHandler : public Component {
public:
    /// The privacy pop-up objects by index (scene): 0 the dialog, 1 its page that the back key
    /// closes the dialog from, 2 its manage page, 3 the manage page's confirm button, 4 the page
    /// of a declined consent, 5 that page's button. Needs six objects when 2 can be visible.
    std::vector<Ref<GameObject>> datenschutzObjects;
    /// The back key is handled only while set (SetPageState writes it too).
    bool activated = true;
    /// Asks whether to quit (scene).
    Ref<GameObject> exitPopUp;
    /// The first-start screen (scene).
    Ref<GameObject> firstLaunch;

    /// Handles the back key of this frame.
    void Update() override;
    void OnEnable() override;
    void Start() override;

    /// One press of the back key.
    void GoBack();
    /// Quits the application (the exit pop-up's confirm button).
    void QuitGame();

private:
    Ref<GameManager> game;
};

}  // namespace starlane
