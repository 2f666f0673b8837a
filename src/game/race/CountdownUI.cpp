/*
 * Runs the display before a race as one coroutine: first the opponent list, then the numbers, and
 * at the end it hides itself. While opponents are listed, each ship is switched on shortly after
 * its name appears. Every wait may outlast the display or the level handler, so the routine checks
 * its own reference after each one before it touches a member. The game sound is lowered during
 * the numbers and raised again afterwards.
 */
#include "game/race/CountdownUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/core/SceneIndex.h"
#include "game/race/LevelHandler.h"
#include "game/ships/SpaceAgent.h"

namespace starlane {

namespace {
const std::string Title = "Opponents";

void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

// A missing or unset sound is skipped, so the countdown runs on in silence.
void PlaySound(LevelHandler& handler, std::size_t index) {
    if (index < handler.countdown.size() && handler.countdown[index]) handler.countdown[index]->Play();
}
}  // namespace

Routine CountdownUI::StartCountdown() {
    // The routine runs on the race controller; the display may go away while it waits.
    Ref<CountdownUI> self(this);
    for (const Ref<GameObject>& number : countDownNumbers) Show(number, false);
    const int scene = GetWorld().Scenes().ActiveSceneIndex();
    // These two scenes skip the opponent list, and with it the switching on of opponents, and go
    // straight to the numbers.
    if (scene != SceneIndex::FirstScene && scene != SceneIndex::BonusLevel) {
        if (opponentsTitle) opponentsTitle->SetText(Title);
        if (opponentsText) opponentsText->SetText("");
        Show(opponentImage, true);
        std::string list;
        for (int s = 0; s < DotSteps; ++s) {
            // The dots grow from one to three and start over: steps 0, 1, 2, 3 show ".", "..",
            // "...", ".".
            if (s % 3 == 0) {
                // assign(count, char): GCC 12 mistakes `= "."` in a coroutine for an overlapping copy.
                list.assign(1, '.');
                append.assign(1, '.');
            } else {
                list += ".";
                append += ".";
            }
            if (opponentsText) opponentsText->SetText(list);
            if (opponentsTitle) opponentsTitle->SetText(Title + append);
            co_await dotwait;
            if (!self) co_return;
        }
        list.clear();
        append.clear();
        if (opponentsText) opponentsText->SetText(list);
        if (opponentsTitle) opponentsTitle->SetText(Title);
        // By index: the gadget controller may shorten the shared list meanwhile.
        for (std::size_t i = 0; opponentNames && i < opponentNames->size(); ++i) {
            // A copy of the reference, so that the ship switched on after the wait is the one just
            // named, even if the list has changed.
            Ref<SpaceAgent> opponent = (*opponentNames)[i];
            if (opponent) list += opponent->agentName + "\n";
            if (opponentsText) opponentsText->SetText(list);
            co_await shortWait;
            if (!self) co_return;
            if (opponent) opponent->GetGameObject().SetActive(true);
        }
        co_await forSeconds;
        if (!self) co_return;
        co_await forSeconds;
        if (!self) co_return;
        Show(opponentImage, false);
    }

    LevelHandler* handler = LevelHandler::Instance(GetWorld());
    if (!handler || !handler->gameSound) {
        GetGameObject().SetActive(false);
        co_return;
    }
    const AudioSystem& audio = GetWorld().GetSystem<AudioSystem>();
    if (!audio.IsPaused()) handler->gameSound->SetVolume(0.5f);
    // Shows entries 3, 2, 1 and 0 in turn, so countDownNumbers needs at least four; at 2, entry 3
    // is hidden first. Sound 0 plays for the first three and sound 1 for the last.
    for (int shown = 3; shown >= 0; --shown) {
        if (shown < 3) Show(countDownNumbers[static_cast<std::size_t>(shown + 1)], false);
        Show(countDownNumbers[static_cast<std::size_t>(shown)], true);
        PlaySound(*handler, shown == 0 ? 1 : 0);
        co_await forSeconds;
        if (!self) co_return;
        // Looked up again because the handler may have gone during the wait, which would leave the
        // old pointer dangling.
        handler = LevelHandler::Instance(GetWorld());
        if (!handler) co_return;
    }
    Show(countDownNumbers[0], false);
    if (!GetWorld().GetSystem<AudioSystem>().IsPaused() && handler->gameSound) handler->gameSound->SetVolume(1.0f);
    GetGameObject().SetActive(false);
}

}  // namespace starlane
