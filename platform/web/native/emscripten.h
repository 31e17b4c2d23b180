// SPDX-License-Identifier: MIT
// A stand-in for emscripten's <emscripten.h>, so that the web page's C++
// builds natively with the rest of the tree (platform/web/CMakeLists.txt):
// a program that is linked but never run.  A page's import (EM_JS) becomes
// a C function with no JavaScript behind it, returning zero; an export
// (EMSCRIPTEN_KEEPALIVE) an ordinary one.
#pragma once

#define EMSCRIPTEN_KEEPALIVE

// The page's JavaScript body is left out; the parameters go unused.
// clang-format off
#define EM_JS(type, name, parameters, ...)                                   \
    _Pragma("GCC diagnostic push")                                           \
    _Pragma("GCC diagnostic ignored \"-Wunused-parameter\"")                 \
    extern "C" type name parameters { return static_cast<type>(0); }        \
    _Pragma("GCC diagnostic pop")
// clang-format on

inline double emscripten_get_now() { return 0.0; }
