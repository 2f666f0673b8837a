/*
 * Reads a script, a JSON list of steps, into checked ScriptStep values. Load checks the file and
 * reads it, Parse turns the text into JSON and passes each element to Step, and Step picks the
 * action and has the helpers check its argument. The helpers throw StepError with a path such as
 * "until.visible[1]"; Parse catches it and puts the source, line and step number in front. The
 * first problem ends the parse, so a caller gets either a whole script or none. The key and action
 * names kept here serve both for reading and for messages.
 */
#include "game/sim/Script.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "game/flow/ProfileMember.h"

namespace starlane {

namespace {

using Json = nlohmann::json;

// Indexed by the numeric value of KeyCode, so the names must stand in the order of the enum: "C"
// at index 3 is read as the key with value 3.
constexpr std::array<const char*, static_cast<std::size_t>(KeyCode::Count)> KeyNames = {
    "None",      "A",          "B",           "C",
    "D",         "E",          "F",           "G",
    "H",         "I",          "J",           "K",
    "L",         "M",          "N",           "O",
    "P",         "Q",          "R",           "S",
    "T",         "U",          "V",           "W",
    "X",         "Y",          "Z",           "Alpha0",
    "Alpha1",    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "Escape",     "Return",      "KeypadEnter",
    "Backspace", "Delete",     "Tab",         "Space",
    "UpArrow",   "DownArrow",  "LeftArrow",   "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "F11",       "Pause",
};

// Entries without an initializer are null, so a key added to the enum but not here leaves the last
// one null and stops the build. A wrong order is not noticed.
static_assert(KeyNames.back() != nullptr, "every KeyCode needs its name in KeyNames");

// A malformed step: the message without the file and step number.
struct StepError {
    // Thrown from any depth of the helpers and caught in Script::Parse, so they need no error
    // parameter.
    std::string message;
};

// Gives the value on one line. The replace handler swaps invalid UTF-8 for a substitute character,
// where the default handler would throw while a message is being built.
std::string Quoted(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// A time in game seconds: a finite number in [0, MaxStepSeconds].
double Seconds(const Json& value, const std::string& where) {
    // The type is tested before get, here and in the other helpers: a mismatch in get throws the
    // JSON library's own exception, which Parse does not catch around the steps.
    if (!value.is_number()) throw StepError{where + ": expected a number of game seconds, got " + Quoted(value)};
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > Script::MaxStepSeconds) {
        throw StepError{where + ": expected 0 to " + std::to_string(static_cast<int>(Script::MaxStepSeconds)) +
                        " game seconds, got " + Quoted(value)};
    }
    return seconds;
}

std::string Text(const Json& value, const std::string& where) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty())
        throw StepError{where + ": expected a non-empty text, got " + Quoted(value)};
    return value.get<std::string>();
}

// One name or a list of names.
std::vector<std::string> Names(const Json& value, const std::string& where) {
    // A single name becomes a list of one, so the rest of the program handles lists only. An empty
    // list is refused like a wrong type.
    if (value.is_string()) return {Text(value, where)};
    if (!value.is_array() || value.empty())
        throw StepError{where + ": expected an element name or a list of them, got " + Quoted(value)};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < value.size(); ++i)
        names.push_back(Text(value[i], where + "[" + std::to_string(i) + "]"));
    return names;
}

// Checks that a value fits a profile member's kind.
void CheckMemberValue(const ProfileMember& member, const Json& value, const std::string& where) {
    // Visit runs the lambda for the member's field kind. A new kind needs a lambda both here and
    // in the message below.
    const bool fits = member.Visit(
        [&](ProfileMember::Int32Field) {
            // Read as 64 bits, so 3000000000 is seen to be too large instead of being cut to 32
            // bits. A number written as 5.0 is not an integer to the JSON library and is refused.
            return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        },
        [&](ProfileMember::BoolField) { return value.is_boolean(); },
        [&](ProfileMember::NullableTextField) { return value.is_string() || value.is_null(); },
        [&](ProfileMember::TextField) { return value.is_string(); },
        [&](ProfileMember::ShipListField) {
            if (!value.is_array()) return false;
            for (const Json& ship : value)
                if (!ship.is_string()) return false;
            return true;
        });
    if (fits) return;
    const char* kind = member.Visit([](ProfileMember::Int32Field) { return "a whole number"; },
                                    [](ProfileMember::BoolField) { return "true or false"; },
                                    [](ProfileMember::NullableTextField) { return "a text or null"; },
                                    [](ProfileMember::TextField) { return "a text"; },
                                    [](ProfileMember::ShipListField) { return "a list of ship ids"; });
    throw StepError{where + ": expected " + kind + ", got " + Quoted(value)};
}

std::vector<std::pair<std::string, Json>> Members(const Json& value, const std::string& where) {
    if (!value.is_object() || value.empty())
        throw StepError{where + ": expected an object of profile members and their values, got " + Quoted(value)};
    std::vector<std::pair<std::string, Json>> members;
    // The JSON library keeps objects sorted by key, so the pairs come out in name order and not in
    // the order of the script.
    for (const auto& [name, expected] : value.items()) {
        const ProfileMember* member = nullptr;
        for (const ProfileMember& candidate : ProfileMembers)
            if (candidate.name == name) member = &candidate;
        // The message lists the known members, so a misspelt name can be corrected from the error
        // alone.
        if (!member) {
            std::string known;
            for (const ProfileMember& candidate : ProfileMembers)
                known += (known.empty() ? "" : ", ") + std::string(candidate.name);
            throw StepError{where + ": no profile member \"" + name + "\" (members: " + known + ")"};
        }
        CheckMemberValue(*member, expected, where + "." + name);
        members.emplace_back(name, expected);
    }
    return members;
}

// Fills one field for each key given, and at least one key is needed. Keys can be combined, as in
// a page together with a list of visible elements. An unknown key is an error, so a misspelt check
// can't drop out unnoticed.
ScriptCondition Condition(const Json& value, const std::string& where) {
    if (!value.is_object() || value.empty())
        throw StepError{where + ": expected a condition object (page, scene, profile, saved, text, visible, hidden)"};
    ScriptCondition condition;
    for (const auto& [key, part] : value.items()) {
        const std::string at = where + "." + key;
        if (key == "page") {
            const std::string name = Text(part, at);
            condition.page = GameManager::PageStateFromName(name);
            // The name lookup gives nothing for an unknown page; the names for the message are
            // then gathered by walking the page states from 0.
            if (!condition.page) {
                std::string known;
                for (int i = 0; i < GameManager::PageCount; ++i) {
                    known += (known.empty() ? "" : ", ") +
                             std::string(GameManager::PageStateName(static_cast<GameManager::PageState>(i)));
                }
                throw StepError{at + ": no page \"" + name + "\" (pages: " + known + ")"};
            }
        } else if (key == "scene") {
            // The range is tested in 64 bits before the value is read as an int, so the narrowing
            // below can't change it.
            if (!part.is_number_integer() || part.get<std::int64_t>() < 0 || part.get<std::int64_t>() > 1000)
                throw StepError{at + ": expected a build index from 0, got " + Quoted(part)};
            condition.scene = part.get<int>();
        } else if (key == "profile") {
            condition.profile = Members(part, at);
        } else if (key == "saved") {
            condition.saved = Members(part, at);
        } else if (key == "text") {
            if (!part.is_object() || part.empty())
                throw StepError{at + ": expected an object of element names and the texts they show"};
            for (const auto& [name, shown] : part.items()) {
                // An empty text is allowed here, unlike in Text(), so a script can expect an
                // element to show nothing.
                if (shown.is_string()) {
                    condition.text.emplace_back(name, shown.get<std::string>());
                } else if (shown.is_number_integer()) {
                    // A whole number is stored as its decimal text: 120 becomes "120", the same as
                    // if the script had quoted it.
                    condition.text.emplace_back(name, std::to_string(shown.get<std::int64_t>()));
                } else {
                    throw StepError{at + "." + name + ": expected a text or a whole number, got " + Quoted(shown)};
                }
            }
        } else if (key == "visible") {
            condition.visible = Names(part, at);
        } else if (key == "hidden") {
            condition.hidden = Names(part, at);
        } else {
            throw StepError{where + ": unknown condition \"" + key +
                            "\" (page, scene, profile, saved, text, visible, hidden)"};
        }
    }
    return condition;
}

// Works in three passes: find the one action key, refuse keys that don't belong to it, then read
// its argument. The switch can therefore count on a known action and on no stray keys.
ScriptStep Step(const Json& value) {
    if (!value.is_object()) throw StepError{"expected an object with one action, got " + Quoted(value)};
    // An action missing from this list is not recognised, even if KindName has a name for it. The
    // order also sets which of two actions is named first: a step with tap and wait reports "wait
    // and tap".
    static constexpr ScriptStep::Kind Kinds[] = {
        ScriptStep::Kind::Wait,  ScriptStep::Kind::Until, ScriptStep::Kind::Tap,    ScriptStep::Kind::Key,
        ScriptStep::Kind::Pilot, ScriptStep::Kind::Shot,  ScriptStep::Kind::Expect, ScriptStep::Kind::Swipe};
    std::optional<ScriptStep::Kind> found;
    for (ScriptStep::Kind kind : Kinds) {
        if (!value.contains(Script::KindName(kind))) continue;
        if (found) {
            throw StepError{std::string("more than one action (") + Script::KindName(*found) + " and " +
                            Script::KindName(kind) + ")"};
        }
        found = kind;
    }
    if (!found) throw StepError{"no action (wait, until, tap, swipe, key, pilot, shot or expect)"};
    ScriptStep step;
    step.kind = *found;
    // Keeps the whole step as one line of JSON, with its keys sorted and the script's own spacing
    // gone.
    step.text = Quoted(value);
    const std::string action = Script::KindName(step.kind);
    const Json& argument = value.at(action);
    // The keys each action takes besides its own.
    const bool timed = step.kind == ScriptStep::Kind::Until || step.kind == ScriptStep::Kind::Tap;
    for (const auto& [key, unused] : value.items()) {
        (void)unused;
        // Extra keys are tied to their action: "timeout" is accepted with until and tap, but is an
        // error with wait.
        if (key == action || (timed && key == "timeout") || (step.kind == ScriptStep::Kind::Shot && key == "name"))
            continue;
        if (step.kind == ScriptStep::Kind::Swipe && (key == "by" || key == "seconds")) continue;
        throw StepError{"unknown key \"" + key + "\" for " + action};
    }
    // The field seconds changes meaning with the action: the length of a wait, the timeout of
    // until and tap, or the duration of a swipe.
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            step.seconds = Seconds(argument, action);
            break;
        case ScriptStep::Kind::Until:
            step.condition = Condition(argument, action);
            step.seconds =
                value.contains("timeout") ? Seconds(value.at("timeout"), "timeout") : Script::DefaultUntilSeconds;
            break;
        case ScriptStep::Kind::Expect:
            step.condition = Condition(argument, action);
            break;
        case ScriptStep::Kind::Tap:
            step.target = Text(argument, action);
            step.seconds = value.contains("timeout") ? Seconds(value.at("timeout"), "timeout") : 0.0;
            break;
        case ScriptStep::Kind::Key: {
            const std::string name = Text(argument, action);
            std::optional<KeyCode> key = Script::ParseKey(name);
            // "None" is in the name table, so ParseKey accepts it; it has to be refused separately
            // because it is no key to press.
            if (!key || *key == KeyCode::None)
                throw StepError{"key: no key \"" + name + "\" (e.g. Escape, Return, Space, A, Alpha1, LeftArrow)"};
            step.key = *key;
            break;
        }
        case ScriptStep::Kind::Pilot: {
            const std::string name = Text(argument, action);
            std::optional<Pilot> pilot = ParsePilot(name);
            if (!pilot) throw StepError{"pilot: expected idle, follow or policy, got \"" + name + "\""};
            step.pilot = *pilot;
            break;
        }
        case ScriptStep::Kind::Swipe: {
            step.target = Text(argument, action);
            // A missing "by" becomes a JSON null, which fails the array test below and gets the
            // same message. The conditional yields a temporary, which the reference keeps alive to
            // the end of this case.
            const Json& by = value.contains("by") ? value.at("by") : Json();
            // The order matters: the type and size are tested before by[0] and by[1] are touched,
            // and each must be a number before it is read.
            if (!by.is_array() || by.size() != 2 || !by[0].is_number() || !by[1].is_number() ||
                std::fabs(by[0].get<double>()) > 1.0 || std::fabs(by[1].get<double>()) > 1.0)
                throw StepError{"swipe: \"by\" must be [x, y], fractions of the element's size in -1 to 1, got " +
                                Quoted(by)};
            step.byX = by[0].get<double>();
            step.byY = by[1].get<double>();
            step.seconds = value.contains("seconds") ? Seconds(value.at("seconds"), "seconds") : 0.2;
            // Narrower than the range Seconds() checks: a wait may last 0 seconds, a swipe may
            // not.
            if (step.seconds <= 0.0 || step.seconds > 5.0)
                throw StepError{"swipe: \"seconds\" must be above 0 and at most 5"};
            break;
        }
        case ScriptStep::Kind::Shot: {
            step.target = Text(argument, action);
            // The comparison is case-sensitive, so "menu.PNG" is refused. So is a bare ".png",
            // which the filesystem library treats as a name without an extension.
            if (std::filesystem::path(step.target).extension() != ".png")
                throw StepError{"shot: the picture's file must end in .png, got \"" + step.target + "\""};
            if (value.contains("name")) step.title = Text(value.at("name"), "name");
            break;
        }
    }
    return step;
}

// The line (from 1) and column (from 1) of a byte offset.
std::pair<std::size_t, std::size_t> Place(std::string_view text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The line on which each element of the top-level list starts, for text that parsed as a list.
std::vector<std::size_t> ElementLines(std::string_view text) {
    // The parsed document holds no positions, so the text is scanned again. Tracking strings,
    // brackets and commas is enough because the parser has already accepted the text. Entry i
    // belongs to element i of the list.
    std::vector<std::size_t> lines;
    std::size_t line = 1;
    int depth = 0;
    bool inString = false;
    bool expectElement = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so an escaped quote doesn't end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        // The first character after the opening bracket or a separating comma starts an element; a
        // closing bracket there means the list is empty. This must run before the tests below,
        // which set the flag for the next character.
        if (expectElement && c != ']') lines.push_back(line);
        expectElement = false;
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Tested before depth grows, so only the outermost bracket announces an element.
            // Brackets inside a step leave the flag off.
            expectElement = depth == 0;
            ++depth;
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectElement = true;
        }
    }
    return lines;
}

// What the JSON parser found wrong, without its own prefix and place.
std::string ParseProblem(const std::string& what) {
    // Keeps what follows the last " - " of the parser's message: "... while parsing value -
    // invalid literal" becomes "not valid JSON: invalid literal". The 3 is the length of that
    // separator.
    const std::size_t dash = what.rfind(" - ");
    return dash == std::string::npos ? "not valid JSON" : "not valid JSON: " + what.substr(dash + 3);
}

}  // namespace

std::optional<Script> Script::Parse(std::string_view text, const std::string& source, std::string& error) {
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The parser counts bytes from 1 while Place wants an offset from 0. A byte of 0 stays 0,
        // since subtracting from it would wrap around to a huge offset.
        const auto [line, column] = Place(text, e.byte > 0 ? e.byte - 1 : 0);
        error = source + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + ParseProblem(e.what());
        return std::nullopt;
    }
    if (!document.is_array()) {
        error = source + ":1: expected a list of steps ([{\"wait\": 1}, {\"tap\": \"Start race\"}, ...])";
        return std::nullopt;
    }
    // The limit is tested before any step is read, so an overlong list costs no further work.
    if (document.size() > MaxSteps) {
        error = source + ":1: " + std::to_string(document.size()) + " steps, more than the " +
                std::to_string(MaxSteps) + " a script may have";
        return std::nullopt;
    }
    const std::vector<std::size_t> lines = ElementLines(text);
    Script script;
    script.source = source;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const int line = i < lines.size() ? static_cast<int>(lines[i]) : 1;
        try {
            script.steps.push_back(Step(document[i]));
            // Step sees only its JSON value, so the line is filled in here once the step is known
            // to be good.
            script.steps.back().line = line;
        } catch (const StepError& e) {
            error = source + ":" + std::to_string(line) + ": step " + std::to_string(i + 1) + ": " + e.message;
            return std::nullopt;
        }
    }
    return script;
}

std::optional<Script> Script::Load(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code code;
    // With an error code the test gives false instead of throwing, so directories and unreachable
    // paths end here too.
    if (!std::filesystem::is_regular_file(file, code)) {
        error = name + ": no such script file";
        return std::nullopt;
    }
    // The size is taken before reading, so an oversized file is never loaded into memory.
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code || size > MaxFileBytes) {
        error = name + ": larger than the " + std::to_string(MaxFileBytes) + " bytes a script may have";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has its fail bit set and is caught here. An empty file marks
    // the output stream and not this one, so it goes on to Parse and is reported as invalid JSON.
    if (!in && !in.eof()) {
        error = name + ": cannot be read";
        return std::nullopt;
    }
    return Parse(text.str(), name, error);
}

// These names are also the keys Step looks for in the JSON, so changing one changes the script
// format.
const char* Script::KindName(ScriptStep::Kind kind) {
    switch (kind) {
        case ScriptStep::Kind::Wait:
            return "wait";
        case ScriptStep::Kind::Until:
            return "until";
        case ScriptStep::Kind::Tap:
            return "tap";
        case ScriptStep::Kind::Key:
            return "key";
        case ScriptStep::Kind::Pilot:
            return "pilot";
        case ScriptStep::Kind::Shot:
            return "shot";
        case ScriptStep::Kind::Expect:
            return "expect";
        case ScriptStep::Kind::Swipe:
            return "swipe";
    }
    return "wait";
}

const char* Script::KeyName(KeyCode key) {
    // A negative value turns into a very large index and so gives "None", like one past the end.
    const auto index = static_cast<std::size_t>(key);
    return index < KeyNames.size() ? KeyNames[index] : "None";
}

std::optional<KeyCode> Script::ParseKey(std::string_view name) {
    // The position in the table is the key's value. Names must match exactly, including case:
    // "escape" finds nothing.
    for (std::size_t i = 0; i < KeyNames.size(); ++i)
        if (name == KeyNames[i]) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace starlane
