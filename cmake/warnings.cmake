# Warnings for our own targets; third-party headers come in as SYSTEM includes and stay quiet.
add_library(rg_warnings INTERFACE)
target_compile_options(rg_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wimplicit-fallthrough -Wformat=2)
# GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own std::string code (GCC bug 105329):
# not ours to fix, and it would fail release builds of sound code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(rg_warnings INTERFACE -Wno-restrict)
endif()
