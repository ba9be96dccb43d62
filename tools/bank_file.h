#pragma once
// Reading tables of an Access file through the program's own database layer, so
// that the tools see exactly what the exam program sees.
#include <optional>
#include <string>

#include "db/record_set.h"

namespace mx::tools {

// False with `error` ("cannot open FILE: why") when the file cannot be read.
bool OpenAccessFile(const std::string& path, db::Connection& connection, std::string& error);

// The table's name as the file spells it, matched without regard to case.
std::optional<std::string> FindTable(const db::Connection& connection, const std::string& name);

}  // namespace mx::tools
