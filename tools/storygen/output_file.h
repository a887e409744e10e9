#pragma once
// Writing generated files whole: a reader never sees half a file.

#include <string>

namespace storygen {

// Writes bytes to path through a temporary beside it, creating folders. Throws std::runtime_error.
void writeOutputFile(const std::string& path, const std::string& bytes);

// A temporary path beside path, unique to this process, for tools that write files themselves.
std::string temporaryBeside(const std::string& path);

// Moves a finished temporary file into place. Throws std::runtime_error.
void moveIntoPlace(const std::string& temporary, const std::string& path);

}  // namespace storygen
