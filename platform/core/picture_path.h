#pragma once
// Finding and reading a question's picture in the folder `picture` beside the bank.
#include <optional>
#include <string>

namespace mx {

// The file that a stored picture name stands for inside `picture_folder`, or none.
// Stored names come from banks made on Windows: a backslash separates folders as a
// slash does, and when a component is not found exactly, the first entry of that
// folder (in name order) that matches it ignoring ASCII case is taken. A name that
// is absolute or climbs with ".." would leave the folder and finds nothing.
std::optional<std::string> ResolvePicturePath(const std::string& picture_folder,
                                              const std::string& stored_name);

// The whole file's bytes; "" for an empty stored name or a missing, unreadable or
// empty file, and for a file that CheckPictureFile refuses (too large a file, or too
// large a picture declared in its header), which is then not read beyond its header.
std::string ReadPictureBytes(const std::string& program_directory, const std::string& stored_name);

}  // namespace mx
