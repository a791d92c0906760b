#pragma once
// The /v listing: the texts other tools (the editor among them) parse, exactly.
#include "Errors.h"
#include "ByteIO.h"
#include "StoreFault.h"

#include <string>
#include <string_view>

namespace bmconv {

// Lists the file's bitmaps; error is set when the file or one of its bitmaps cannot be read
// (the listing then says so where it stopped).
std::string listMbm(std::string_view name, ByteView bytes, Error &error);
// The same, with what stopped it in detail.
std::string listMbm(std::string_view name, ByteView bytes, StoreFault &fault);

// The text for a file that could not be read at all.
std::string listingFailure(Error error);

} // namespace bmconv
