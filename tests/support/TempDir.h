// A fresh folder under the system's temporary folder, removed with everything in it at scope end: each
// test or benchmark that writes files gets a folder of its own and leaves nothing behind.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "rodovia") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return path_; }
    // Where `name` goes inside the folder (nothing is created).
    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }
    // Writes `text` to `name` (creating its folders) and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        const std::filesystem::path p = file(name);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

  private:
    std::string path_;
};

}  // namespace test_support
