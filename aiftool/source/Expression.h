#pragma once
// Integer expressions: field values (+ - * / % << >> & ^ | ~, parentheses) and, for #if, also
// comparisons and ! && ||. Arithmetic that overflows 64 bits, or divides by zero, is an error.
#include "TokenCursor.h"

#include <cstdint>
#include <functional>

namespace aiftool {

enum class Operators { Values, Conditions };

// Gives the value of a name, or fails at it.
using NameValue = std::function<std::int64_t(const Token &)>;

std::int64_t readExpression(TokenCursor &cursor, Operators operators, const NameValue &nameValue);

} // namespace aiftool
