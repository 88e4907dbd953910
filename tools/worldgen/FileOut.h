// How the world generator puts its files into the content folder. A game, a test or a second build of the
// same tree may be reading that folder while the generator runs, so no file may ever be seen half written
// or missing: each one is written to a temporary beside it and renamed over the old one, and a file whose
// bytes are already there is left alone. Files the previous run made and this one did not are removed at
// the end, so the folder holds exactly what the description makes.
#pragma once

#include <cstddef>
#include <string>

namespace worldgen {

// Writes `size` bytes to `path` as described above and remembers the path as written by this run.
// Returns an error message, empty on success.
std::string writeFileAtomically(const std::string& path, const void* data, size_t size);

// Removes the files below `dir` that this run has not written (see writeFileAtomically) and the
// temporaries a killed run left behind. Returns how many files went.
int removeFilesNotWritten(const std::string& dir);

}  // namespace worldgen
