#pragma once
// Little-endian field access and checked size arithmetic, from the shared format library.
#include "formats/LittleEndian.h"

namespace tessaro {

using formats::appendU16;
using formats::appendU32;
using formats::Bytes;
using formats::ByteSpan;
using formats::checkedAdd;
using formats::checkedMul;
using formats::fits;
using formats::readU16;
using formats::readU32;
using formats::storeU32;

} // namespace tessaro
