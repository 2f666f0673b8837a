// The pool of opponent names, read from a text asset of comma-separated names: a header line,
// then lines of names. One instance lives for the whole run and survives scene loads; a second
// copy destroys itself at creation. The race set-up draws names out of `namesList` itself, so a
// name drawn once is gone for the rest of the run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace starlane {

class World;

class CSVnames : public Component {
public:
    /// The text of the names asset.
    std::string csvFile;
    char lineSeperater = '\n';
    char fieldSeperator = ',';
    /// The pool; null until first read. Shared with the race controller, not copied.
    std::shared_ptr<std::vector<std::string>> namesList;

    /// The single instance of this world, or null.
    static CSVnames* Instance(World& world);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Reads the pool anew from csvFile: every field of every line but the first (the header),
    /// empty fields included, fields not trimmed; a last line without a line break is kept.
    /// Invalid UTF-8 is replaced by U+FFFD, byte by byte.
    void readData();
    /// readData(), then the new pool.
    std::shared_ptr<std::vector<std::string>> generateNamesList();
};

}  // namespace starlane
