// The key-value preference store: ints, floats and strings by key, kept in the data folder.
//
// Values live in memory; Flush() writes them (the world also flushes when it closes). The file is
// replaced atomically, so a crash in mid-write leaves the last good copy. A damaged file is reported
// on the log, kept aside as "<file>.damaged-N", and the store starts empty. A key holds one type:
// setting it as another type replaces it; reading it as another type gives the default. A number
// in the file that does not fit its type (an int beyond 32 bits, a float beyond float's range) is
// damage; a float that is not finite is left out of the file (JSON cannot hold it).
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace starlane {

class Log;

class PreferenceStore {
public:
    /// File name of the store inside the data folder.
    static constexpr const char* FileName = "prefs.json";

    /// A store that lives in memory only (Flush does nothing).
    explicit PreferenceStore(Log& storeLog) : log(storeLog) {}
    /// A store kept in `file`; loads it now.
    PreferenceStore(Log& storeLog, std::filesystem::path storeFile);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    /// The value, or the default when the key is missing or holds another type.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    /// Writes the store to its file when it changed; returns false (and logs) when that failed.
    bool Flush();
    /// The file behind the store (empty for a memory-only store).
    const std::filesystem::path& File() const { return file; }

private:
    void Load();

    using Value = std::variant<int, float, std::string>;
    Log& log;
    std::filesystem::path file;
    std::map<std::string, Value> values;
    bool dirty = false;
};

}  // namespace starlane
