/*
 * Supplies file contents by path, from the disk or from strings in memory, behind one interface
 * with shared status codes. Both sources check the size limit before copying any content.
 */
#include "ObjFileSource.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string normalised(const std::string& path) {
    // Purely textual: "models/../road.mtl" and "./road.mtl" both become "road.mtl", without
    // looking at the disk.
    return fs::path(path).lexically_normal().generic_string();
}

}  // namespace

ObjFileSource::Status DiskFileSource::readAll(const std::string& path, std::uint64_t maxBytes,
                                              std::string& out) const {
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return Status::Missing;
    if (!fs::is_regular_file(st)) return Status::NotAFile;
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) return Status::Unreadable;
    // The limit is tested before the resize, so an oversized file costs no memory.
    if (size > maxBytes) return Status::TooLarge;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return Status::Unreadable;
    out.clear();
    out.resize(static_cast<std::size_t>(size));
    std::size_t got = size ? std::fread(out.data(), 1, out.size(), file.get()) : 0;
    // Also catches a file that shrank after it was measured; out is then not usable, so callers
    // must check the status first.
    if (got != out.size()) return Status::Unreadable;
    // A file that grew since it was measured is read only up to its measured size; that is all we agreed to.
    return Status::Ok;
}

bool DiskFileSource::exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

MemoryFileSource::MemoryFileSource(const std::map<std::string, std::string>& files) {
    // Stores addresses, not copies: the caller's map must outlive this object and keep its
    // entries. If two names normalise alike, the later in map order wins.
    for (const auto& [name, content] : files) files_[normalised(name)] = &content;
}

ObjFileSource::Status MemoryFileSource::readAll(const std::string& path, std::uint64_t maxBytes,
                                                std::string& out) const {
    auto it = files_.find(normalised(path));
    if (it == files_.end()) return Status::Missing;
    if (it->second->size() > maxBytes) return Status::TooLarge;
    out = *it->second;
    return Status::Ok;
}

bool MemoryFileSource::exists(const std::string& path) const {
    return files_.count(normalised(path)) > 0;
}

}  // namespace engine
