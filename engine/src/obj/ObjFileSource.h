// Where the reader finds the files an OBJ names (MTL libraries and textures): the disk, or a set of named
// buffers for reading from memory. Both refuse files above the size cap before reading them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace engine {

class ObjFileSource {
  public:
    enum class Status { Ok, Missing, NotAFile, TooLarge, Unreadable };

    virtual ~ObjFileSource() = default;
    virtual Status readAll(const std::string& path, std::uint64_t maxBytes, std::string& out) const = 0;
    virtual bool exists(const std::string& path) const = 0;
};

class DiskFileSource final : public ObjFileSource {
  public:
    Status readAll(const std::string& path, std::uint64_t maxBytes, std::string& out) const override;
    bool exists(const std::string& path) const override;
};

class MemoryFileSource final : public ObjFileSource {
  public:
    explicit MemoryFileSource(const std::map<std::string, std::string>& files);
    Status readAll(const std::string& path, std::uint64_t maxBytes, std::string& out) const override;
    bool exists(const std::string& path) const override;

  private:
    std::map<std::string, const std::string*> files_;  // by normalised name
};

}  // namespace engine
