// The countdown display of a race start: the opponents panel with its searching dots, the
// opponents' names appearing one by one while their ships appear on the grid, then the numbers
// 3, 2, 1, 0 with the level handler's sounds.
//
// Timeline from the start of StartCountdown with k opponents: dots 0 .. 1.8 s, opponent i's name
// at 1.8 + 0.6 i s and its ship at 1.8 + 0.6 (i + 1) s, the panel closes at 3.8 + 0.6 k s, the
// numbers run 4 s. In the first scene and the bonus level only the numbers run.
//
// Traps:
// - The race controller runs this routine (it waits for its end), so hiding this object at the
//   end does not cut it short, and a new field set-up stops it.
// - opponentNames is the race controller's opponent list itself, not a copy.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace starlane {

class SpaceAgent;
namespace ui {
class Text;
}

class CountdownUI : public Component {
public:
    static constexpr int DotSteps = 9;
    /// Number displays, shown in the order index 3, 2, 1, 0.
    std::array<Ref<GameObject>, 4> countDownNumbers;
    /// The opponents of the race, in creation order (shared with the race controller).
    std::shared_ptr<std::vector<Ref<SpaceAgent>>> opponentNames;
    /// The panel that holds the opponents list, its list text and its title.
    Ref<GameObject> opponentImage;
    Ref<ui::Text> opponentsText;
    Ref<ui::Text> opponentsTitle;
    WaitForSeconds forSeconds{1.0f};
    WaitForSeconds shortWait{0.6f};
    WaitForSeconds dotwait{0.2f};
    /// The dots shown behind the title.
    std::string append;

    /// The presentation and countdown; start it on the race controller.
    Routine StartCountdown();
};

}  // namespace starlane
