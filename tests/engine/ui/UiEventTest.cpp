#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

TEST(UiEvent, ListenersChangedDuringInvokeFollowTheSnapshotRule) {
    UiEvent<int> event;
    std::vector<std::string> calls;
    UiEvent<int>::ListenerId second = 0;
    event.AddListener([&](int value) {
        calls.push_back("first " + std::to_string(value));
        event.RemoveListener(second);                                                     // not called in this Invoke
        event.AddListener([&](int v) { calls.push_back("late " + std::to_string(v)); });  // next one
    });
    second = event.AddListener([&](int value) { calls.push_back("second " + std::to_string(value)); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "first 2", "late 2"}));
}

TEST(UiEvent, CopyStartsWithoutListeners) {
    UiEvent<> original;
    int calls = 0;
    original.AddListener([&calls] { ++calls; });
    UiEvent<> copy(original);
    copy.Invoke();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(copy.ListenerCount(), 0);
    original.Invoke();
    EXPECT_EQ(calls, 1);
}

// Outside a frame a scene load happens at once: a click that loads another page frees the button
// whose listeners are being called. The rest of that button's listeners are not called.
TEST(UiEvent, AListenerMayFreeItsOwnButtonOutsideAFrame) {
    World world(testing::QuietWorldSettings());
    Ref<Button> button;
    std::vector<std::string> calls;
    world.Scenes().Register(0, "menu", [&](World& w) {
        Button& made = w.CreateObject("Play").AddComponent<Button>();
        made.OnClick().AddListener([&] {
            calls.emplace_back("load");
            world.LoadScene(1);
        });
        made.OnClick().AddListener([&] { calls.emplace_back("after"); });
        button = &made;
    });
    world.Scenes().Register(1, "level", [](World& w) { w.CreateObject("Level"); });
    world.LoadScene(0);
    ASSERT_TRUE(button);
    button->OnClick().Invoke();
    EXPECT_EQ(world.Scenes().ActiveSceneIndex(), 1);
    EXPECT_FALSE(button) << "the load removed the button";
    EXPECT_EQ(calls, (std::vector<std::string>{"load"}));
}

// A listener may drop the event itself (the owner of a page freeing it) and change the list of
// another event that is being called further out.
TEST(UiEvent, AListenerMayDestroyTheEventAndChangeOuterLists) {
    auto inner = std::make_unique<UiEvent<int>>();
    UiEvent<int> outer;
    std::vector<std::string> calls;
    inner->AddListener([&](int value) {
        calls.push_back("inner " + std::to_string(value));
        inner.reset();
    });
    inner->AddListener([&](int) { calls.emplace_back("inner late"); });
    outer.AddListener([&](int value) {
        if (inner) inner->Invoke(value + 1);
        outer.RemoveAllListeners();
        outer.AddListener([&](int v) { calls.push_back("outer new " + std::to_string(v)); });
    });
    outer.AddListener([&](int) { calls.emplace_back("outer removed"); });
    outer.Invoke(1);
    outer.Invoke(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"inner 2", "outer new 5"}));
    EXPECT_EQ(outer.ListenerCount(), 1);
}

}  // namespace
}  // namespace starlane::ui
