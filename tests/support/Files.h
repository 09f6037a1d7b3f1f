#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cl::test {

// A whole file as bytes; "" for one that cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace cl::test
