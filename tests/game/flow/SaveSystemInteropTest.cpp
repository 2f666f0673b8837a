// Files our writer produces must be read by .NET's own formatter: a small C# reader
// (tests/data/interop/ReadProfile.cs) is compiled and run under Debian's mono when it is installed.
#include "game/flow/SaveSystem.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace starlane {
namespace {

// The shell's exit status answers the question; both output streams are discarded to keep the test
// log quiet.
bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Single quotes make the shell take spaces and dollar signs in a path literally. Nothing inside is
// escaped, so the path must not contain a single quote.
std::string Quote(const std::filesystem::path& path) {
    std::string quoted = "'";
    quoted.append(path.string()).push_back('\'');
    return quoted;
}

// Runs a shell command and returns its standard output; sets `status` to its exit status.
std::string Capture(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // No process was started; -1 makes the caller's check for status 0 fail.
        status = -1;
        return output;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
    // Called once the output has been read to its end, so the child is not cut off while writing.
    // The value is the raw wait status, which is 0 only for a normal exit with code 0.
    status = ::pclose(pipe);
    return output;
}

std::string Hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The unsigned type keeps bytes above 127 positive, so both digit indexes stay within 0 to 15:
    // 0xC3 gives 12 and 3, "c3".
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// The line ReadProfile.cs prints for a profile.
std::string ExpectedLine(const PlayerData& d) {
    std::ostringstream line;
    auto flag = [](bool b) { return b ? "true" : "false"; };
    // Names are printed in hex so that separators or non-ASCII letters in them cannot disturb the
    // line. A missing name prints "null", which no hex text can equal.
    line << d.daysPlayed << ';' << d.liga << ';' << d.level << ';' << d.sublevel << ';' << d.killcounter << ';'
         << flag(d.firstLaunch) << ';' << flag(d.adsTrack) << ';' << flag(d.analyticsTrack) << ';' << d.coins << ';'
         << d.racesPlayed << ';' << (d.playerName ? Hex(*d.playerName) : "null") << ';';
    for (std::size_t i = 0; i < d.unlockedNaves->size(); ++i) line << (i ? "," : "") << Hex((*d.unlockedNaves)[i]);
    auto current = std::find(d.unlockedNaves->begin(), d.unlockedNaves->end(), d.currentNave);
    // The position of the current ship in the list, or -1 when it is not there: 4 for nave4 among
    // nave0 to nave4, -1 for an empty list.
    const long shared = current == d.unlockedNaves->end() ? -1 : current - d.unlockedNaves->begin();
    line << ';' << Hex(d.currentNave) << ';' << shared;
    return line.str();
}

// Compiles the reader once, writes one file per profile, then reads them all in a single run and
// compares the whole output.
TEST(SaveSystemInterop, DotNetReadsWhatWeWrite) {
    if (!OnPath("mcs") || !OnPath("mono")) {
        GTEST_SKIP() << "mono is not installed (apt-get install mono-mcs mono-runtime to run this check)";
    }
    testing::TempFolder folder;
    const std::filesystem::path source = std::filesystem::path(STARLANE_TEST_DATA_DIR) / "interop" / "ReadProfile.cs";
    int status = 0;
    // Error output is joined to standard output so that a failed compile shows its messages in the
    // assertion.
    const std::string compiled =
        Capture("mcs -nologo -out:" + Quote(folder / "Starlane.exe") + " " + Quote(source) + " 2>&1", status);
    ASSERT_EQ(status, 0) << compiled;

    auto make = [](std::function<void(PlayerData&)> change) {
        PlayerData data;
        change(data);
        return data;
    };
    auto ships = [](std::vector<std::string> ids) {
        return std::make_shared<std::vector<std::string>>(std::move(ids));
    };
    std::vector<std::string> many;
    for (int i = 0; i < 300; ++i) many.push_back("nave" + std::to_string(i));
    // Apart from the fresh profile, each one stresses one part of the format: a null name,
    // characters of two to four bytes, a name of 300 bytes whose length needs more than one prefix
    // byte, and long, partly filled and empty ship lists.
    const PlayerData profiles[] = {
        PlayerData(),
        make([](PlayerData& d) { d.playerName.reset(); }),
        make([](PlayerData& d) { d.playerName = "Zo\xC3\xAB \xE6\x98\x9F \xF0\x9F\x9A\x80"; }),
        make([](PlayerData& d) { d.playerName = std::string(300, 'w'); }),
        make([&](PlayerData& d) {  // ObjectNullMultiple for the spare capacity
            d.unlockedNaves = ships(many);
            d.currentNave = "nave150";
        }),
        make([&](PlayerData& d) {  // ObjectNullMultiple256, and the current ship shared with the list
            // Five ships are one more than a capacity of 4 holds, so the list grows to 8 and
            // leaves three empty slots.
            d.unlockedNaves = ships({"nave0", "nave1", "nave2", "nave3", "nave4"});
            d.currentNave = "nave4";
            d.coins = -3, d.level = 9, d.firstLaunch = false, d.analyticsTrack = false;
        }),
        make([&](PlayerData& d) {
            d.unlockedNaves = ships({});
            d.daysPlayed = 2147483647;
        }),
    };
    std::string files;
    std::string expected;
    for (std::size_t i = 0; i < std::size(profiles); ++i) {
        const std::filesystem::path file = folder / ("profile" + std::to_string(i) + ".dat");
        const std::string bytes = SaveSystem::Encode(profiles[i]);
        // Binary mode keeps the bytes unchanged, and the temporary stream closes at the end of the
        // statement, so the file is complete before mono opens it.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Files and expected lines are gathered in the same order, as the outputs are compared as
        // one text.
        files += " " + Quote(file);
        expected += ExpectedLine(profiles[i]) + "\n";
    }
    // With error output joined in, an exception's text appears in the failure message, and a stray
    // warning would also break the comparison.
    const std::string read = Capture("mono " + Quote(folder / "Starlane.exe") + files + " 2>&1", status);
    ASSERT_EQ(status, 0) << read;
    EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace starlane
