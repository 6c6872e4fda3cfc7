// A scratch game directory the test runs in: created fresh, made the
// working directory, removed afterwards with everything in it.
#pragma once

#include "tools/game_fixtures.h"

#include <string>

class TempGameDir {
public:
    TempGameDir();
    ~TempGameDir();
    TempGameDir(const TempGameDir&) = delete;
    TempGameDir& operator=(const TempGameDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

    void write(const std::string& name, const fixtures::Bytes& bytes) const;
    fixtures::Bytes read(const std::string& name) const;
    bool exists(const std::string& name) const;
    // Names in the directory other than `a` and `b`, e.g. left-over
    // temporary files.
    std::string otherEntries(const std::string& a, const std::string& b) const;

private:
    std::string path_;
    std::string previousDirectory_;
};

// Writes the demo profile and game text into the working directory and
// loads everything the editor loads at start-up, with a fresh UiState.
void startEditorOn(const fixtures::Bytes& profile);
