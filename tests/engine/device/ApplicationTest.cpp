#include <gtest/gtest.h>

#include <vector>

#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/scene/World.h"
#include "support/UiWorld.h"

namespace starlane {
namespace {

class FocusLog : public Component {
public:
    explicit FocusLog(std::vector<bool>* into) : journal(into) {}
    void OnApplicationFocus(bool focused) override { journal->push_back(focused); }
    std::vector<bool>* journal;
};

TEST(Application, FocusChangesReachComponentsOncePerChange) {
    std::vector<bool> heard;
    World world(testing::QuietWorldSettings());
    world.CreateObject("Listener").AddComponent<FocusLog>(&heard);
    Input& input = world.GetSystem<Input>();
    for (bool focused : {false, false, true, true, false}) input.Inject(InputEvent::FocusEvent(focused));
    world.Frame();
    EXPECT_EQ(heard, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(world.GetSystem<Application>().IsFocused());
}

TEST(Application, QuitOnlyRaisesTheFlag) {
    World world(testing::QuietWorldSettings());
    Application& app = world.GetSystem<Application>();
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    world.Frame();  // the frame still runs; the main loop decides
    EXPECT_TRUE(app.QuitRequested());
}

}  // namespace
}  // namespace starlane
