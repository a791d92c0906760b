#pragma once
// The part of the C preprocessor that resource sources use: #include, #define of names without
// parameters, #undef, #if / #ifdef / #ifndef / #elif / #else / #endif, #error; #pragma and
// #line are passed over. The platform's aiftool.rh is not read: its constants are known.
#include "Lexer.h"
#include "SourceError.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace aiftool {

// The text of a file, or nothing when it cannot be read.
using FileLoader = std::function<std::optional<std::string>(const std::filesystem::path &)>;

struct Preprocessed
{
    std::vector<Token> tokens; // ends with an End token
    std::vector<std::string> files;
    std::vector<SourceError> warnings;
};

// Called once, before the first statement of the main file, with the instructions written
// above it; answers whether the file is 8-bit (EPOC R5). A Unicode build defines _UNICODE.
using InstructionHandler = std::function<bool(const std::vector<Instruction> &, const std::string &file)>;

// Reads the main file and everything it includes; throws SourceFailure.
Preprocessed preprocess(std::string mainText, std::string mainName, const std::filesystem::path &mainPath,
                        const FileLoader &load, const InstructionHandler &onInstructions);

} // namespace aiftool
