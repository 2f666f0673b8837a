/*
 * Renders every game clip at the chosen sample rate, writes each as a WAV file and prints its
 * length and peak level. Clips are handled one after another, so an error ends the command but
 * leaves the files already written in place.
 */
#include "app/SoundsCommand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/audio/WavFile.h"
#include "engine/storage/AtomicFile.h"
#include "game/art/GameClips.h"

namespace starlane {

namespace {
struct SoundsSettings {
    std::string out;
    int rate = 44100;
};
}  // namespace

void AddSoundsCommand(CLI::App& app) {
    auto settings = std::make_shared<SoundsSettings>();
    CLI::App* sounds = app.add_subcommand(
        "sounds", "Writes every clip of the game and the music as 16-bit mono WAV files (DIR/NAME.wav)");
    sounds->add_option("--out", settings->out, "Folder to write into (made when missing)")->required();
    sounds->add_option("--rate", settings->rate, "Sample rate (unit: Hz)")
        ->check(CLI::Range(8000, 192000))
        ->capture_default_str();
    sounds->callback([settings] {
        const std::filesystem::path folder = settings->out;
        std::error_code made;
        // A folder that already exists is no error, so repeated runs can use the same one.
        std::filesystem::create_directories(folder, made);
        if (made) throw CLI::RuntimeError("cannot make the folder " + folder.string() + ": " + made.message(), 1);
        for (GameClip id : GameClips::All) {
            const AudioClipPtr clip = GameClips::Make(id, settings->rate);
            const std::filesystem::path file = folder / (std::string(GameClips::Name(id)) + ".wav");
            const std::string error = AtomicFile::Write(file, WavFile::Encode(*clip), false);
            if (!error.empty()) throw CLI::RuntimeError(error, 1);
            float peak = 0.0f;
            // The peak is taken from the clip's float samples, not from the encoded file. A peak
            // of 1.0 prints as 0.0 dBFS and 0.5 as -6.0; silence is handled apart because the
            // logarithm of zero has no finite value.
            for (float sample : clip->Samples()) peak = std::max(peak, std::abs(sample));
            std::printf("%s: %.3f s, peak %.1f dBFS\n", file.string().c_str(), clip->LengthSeconds(),
                        peak > 0.0f ? 20.0 * std::log10(peak) : -INFINITY);
        }
    });
}

}  // namespace starlane
