#pragma once
// Writes the resource source of an icon file's fields: what readSourceText reads back to the same
// fields, and what the platform's own tools read too (the layout lines are comments to them).
#include "IconFileFields.h"

#include <string>
#include <vector>

namespace aiftool {

// `notes` become comment lines at the top. Text is written as UTF-8 under CHARACTER_SET UTF8
// when it is not all ASCII; control characters as character codes (<0x0A>).
std::string writeSource(const IconFileFields &fields, const std::vector<std::string> &notes = {});

} // namespace aiftool
