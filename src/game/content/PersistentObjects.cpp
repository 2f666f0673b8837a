/*
 * Makes a scene's long-lived objects and gives the countdown sounds and looping music only to the
 * level handler that World-wide lookup names as the instance.
 */
#include "game/content/PersistentObjects.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"
#include "game/art/GameClips.h"
#include "game/race/CSVnames.h"
#include "game/race/LevelHandler.h"
#include "game/ships/Manager.h"

namespace starlane {

LevelHandler& PersistentObjects::Build(World& world, const std::string& namesText) {
    AudioSystem& audio = world.GetSystem<AudioSystem>();
    GameObject& handlerObject = world.CreateObject("LevelHandler");
    LevelHandler& handler = handlerObject.AddComponent<LevelHandler>();
    // The handler is compared with the instance right after it is added, so a copy skips this
    // block and starts no second music loop.
    if (LevelHandler::Instance(world) == &handler) {
        // The order fixes the indices: countdown[0] is the tick, countdown[1] the start sound.
        for (GameClip clip : {GameClip::CountdownTick, GameClip::Start}) {
            GameObject& sound = world.CreateObject("CountdownSound", &handlerObject.GetTransform());
            handler.countdown.emplace_back(&sound.AddComponent<AudioSource>(GameClips::Shared(audio, clip)));
        }
        // As a child of the handler, the music belongs to its hierarchy.
        GameObject& music = world.CreateObject("GameMusic", &handlerObject.GetTransform());
        AudioSource& source = music.AddComponent<AudioSource>(GameClips::Shared(audio, GameClip::MusicLoop));
        source.loop = true;
        source.Play();
        handler.gameSound = &source;
    }
    GameObject& namesObject = world.CreateObject("CSVnames");
    namesObject.AddComponent<CSVnames>().csvFile = namesText;
    world.CreateObject("Manager").AddComponent<Manager>();
    return handler;
}

}  // namespace starlane
