// Reading files named by data (scenes, templates, graphs, scripts, images) without trusting them: only
// regular files are read (a FIFO or a device never blocks or streams forever), reads stop at a size limit,
// and text files must hold no NUL byte. Paths that must stay inside a folder are checked after links are
// resolved, so a symbolic link cannot lead out of it. Writes are checked to the end, so output lost to a
// full disk is reported instead of passing for success.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Generous for any file the game ships, small enough that a bad path cannot exhaust memory.
inline constexpr std::size_t kMaxDataFileBytes = std::size_t{256} << 20;

// Reads a whole regular file of at most `maxBytes` into `out`. On failure `error` says why in a few words
// ("is a folder", "is not a regular file", "is larger than 256 MB", ...), without the path.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);
// The same for text: a NUL byte anywhere is refused, naming its offset.
bool readTextFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& error);

// Writes `size` bytes as the whole of `path`, checking every write and the close: a full disk or a
// device that refuses data is an error, and a partly written regular file is removed.
bool writeWholeFile(const std::string& path, const void* data, std::size_t size, std::string& error);
// Writes beside `path` and renames over it, so a reader never sees half a file. Empty on success,
// otherwise what went wrong, naming the file.
std::string replaceWholeFile(const std::string& path, const void* data, std::size_t size);

// `relative` joined to `folder`, refused when it is absolute or leads out of the folder, by ".." or
// through a link. `resolved` is the path to open (links resolved as far as they exist).
bool pathInsideFolder(const std::string& folder, const std::string& relative, std::string& resolved,
                      std::string& error);

}  // namespace engine
