#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiEvent.h"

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

}  // namespace
}  // namespace starlane::ui
