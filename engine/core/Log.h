#pragma once
// Interim logging until the engine core lands; replaced by the core's Log.
#include <cstdio>
#include <string>

namespace Engine {
struct Log {
    static void Info(const std::string& text) { std::fprintf(stderr, "[info] %s\n", text.c_str()); }
    static void Warning(const std::string& text) { std::fprintf(stderr, "[warning] %s\n", text.c_str()); }
    static void Error(const std::string& text) { std::fprintf(stderr, "[error] %s\n", text.c_str()); }
};
} // namespace Engine
