/*
 * Plays keyframe clips on a game object, driven by a small state machine. Game code sets boolean
 * parameters; Update() tests the transitions against them, advances the clock of the current state
 * and calls Sample(). Sample() turns that clock into a clip time and writes the channels that have
 * keys to the transform, graphic and image. Play() and OnEnable() set state and clock directly and
 * sample at once, so the new pose does not wait for the next update.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace starlane::ui {

namespace {

// These work on all four channels, alpha included, so that Channel() can blend colours with the
// same formula as vectors and floats.
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color operator-(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// The channel's value at `time` from the keys that set it; nullopt when no key does.
template <typename T, typename Get>
std::optional<T> Channel(const std::vector<AnimatorController::Key>& keys, float time, Get get) {
    // Keys must be in ascending time order, since the search stops at the first later key. Keys
    // that leave this channel unset are skipped, so each channel blends across them.
    const AnimatorController::Key* before = nullptr;
    for (const AnimatorController::Key& key : keys) {
        if (!get(key)) continue;
        if (key.time <= time) {
            before = &key;
            continue;
        }
        // Before the first key the channel holds that key's value; after the last one it holds the
        // last value.
        if (!before) return *get(key);
        // The divisor is above zero because before->time <= time < key.time. With keys of 0 at 1 s
        // and 10 at 3 s, time 1.5 gives share 0.25 and value 2.5.
        const float share = (time - before->time) / (key.time - before->time);
        return *get(*before) + (*get(key) - *get(*before)) * share;
    }
    if (before) return *get(*before);
    return std::nullopt;
}

}  // namespace

void Animator::SetBool(const std::string& name, bool value) {
    if (controller &&
        std::find(controller->parameters.begin(), controller->parameters.end(), name) == controller->parameters.end()) {
        // Each unknown name is logged once per animator, so a call made every frame does not flood
        // the log.
        if (refused.insert(name).second)
            GetWorld().GetLog().Error(GetGameObject().Name() + ": animator has no parameter \"" + name + "\"");
        return;
    }
    values[name] = value;
}

// A parameter that was never set reads as false, so a transition that wants false can hold from
// the start.
bool Animator::GetBool(const std::string& name) const {
    const auto it = values.find(name);
    return it != values.end() && it->second;
}

std::string Animator::CurrentState() const {
    if (!controller || state >= static_cast<int>(controller->states.size())) return "";
    return controller->states[static_cast<std::size_t>(state)].name;
}

std::string Animator::DefaultState() const {
    if (!controller || controller->states.empty()) return "";
    return controller->states.front().name;
}

void Animator::Play(const std::string& name, float normalisedTime) {
    if (!controller) return;
    const int index = controller->StateIndex(name);
    if (index < 0) {
        GetWorld().GetLog().Error(GetGameObject().Name() + ": animator has no state \"" + name + "\"");
        return;
    }
    state = index;
    // A state whose clip is not found counts as length 0, so it starts at 0 seconds. With a 4 s
    // clip, a normalisedTime of 0.5 starts at 2 s.
    const auto found = controller->clips.find(controller->states[static_cast<std::size_t>(index)].clip);
    const float length = found != controller->clips.end() ? found->second.seconds : 0.0f;
    seconds = std::clamp(normalisedTime, 0.0f, 1.0f) * length;
    Sample();
}

// Enabling restarts the first state from its beginning, but parameters set earlier keep their
// values.
void Animator::OnEnable() {
    state = 0;
    seconds = 0.0f;
    if (controller) Sample();
}

void Animator::Update() {
    if (!controller) return;
    for (const AnimatorController::Transition& transition : controller->transitions) {
        // A negative `from` matches any state. Transitions into the current state are skipped;
        // otherwise one whose conditions stay true would reset the clock on every update.
        if (transition.to == state || (transition.from >= 0 && transition.from != state)) continue;
        // An empty condition list holds at once. The first match in list order wins, and at most
        // one transition is taken per update.
        const bool holds = std::all_of(transition.when.begin(), transition.when.end(),
                                       [this](const auto& want) { return GetBool(want.first) == want.second; });
        if (holds) {
            state = transition.to;
            seconds = 0.0f;
            break;
        }
    }
    seconds += GetWorld().GetTime().DeltaTime();
    Sample();
}

void Animator::Sample() {
    const AnimatorController::State& current = controller->states[static_cast<std::size_t>(state)];
    const auto found = controller->clips.find(current.clip);
    if (found == controller->clips.end()) return;
    const AnimatorController::Clip& clip = found->second;
    // A looping 2 s clip at 5 s is sampled at 1 s; one that does not loop stays on its final pose.
    const float time = clip.loop ? std::fmod(seconds, clip.seconds) : std::min(seconds, clip.seconds);
    Transform& transform = GetTransform();
    using Key = AnimatorController::Key;
    // A channel without keys gives nullopt and leaves its property alone, so other code can drive
    // it while the clip plays.
    if (auto v = Channel<Vec3>(clip.keys, time, [](const Key& k) { return k.position; }))
        transform.SetLocalPosition(*v);
    if (auto v = Channel<Vec3>(clip.keys, time, [](const Key& k) { return k.scale; })) transform.SetLocalScale(*v);
    if (auto v = Channel<Vec3>(clip.keys, time, [](const Key& k) { return k.rotation; }))
        transform.SetLocalEulerAngles(*v);
    if (auto v = Channel<Color>(clip.keys, time, [](const Key& k) { return k.colour; })) {
        if (Graphic* graphic = GetComponent<Graphic>()) graphic->SetColor(*v);
    }
    if (auto v = Channel<float>(clip.keys, time, [](const Key& k) { return k.fill; })) {
        if (Image* image = GetComponent<Image>()) image->SetFillAmount(*v);
    }
}

}  // namespace starlane::ui
