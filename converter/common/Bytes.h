#pragma once
// Little-endian field access and checked size arithmetic, from the shared format library.
#include "symbian/LittleEndian.h"

namespace tessaro {

using symbian::appendU16;
using symbian::appendU32;
using symbian::Bytes;
using symbian::ByteSpan;
using symbian::checkedAdd;
using symbian::checkedMul;
using symbian::fits;
using symbian::readU16;
using symbian::readU32;
using symbian::storeU32;

} // namespace tessaro
