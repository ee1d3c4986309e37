# Warnings for our own targets; third-party headers come in as SYSTEM includes and stay quiet.
add_library(rg_warnings INTERFACE)
target_compile_options(rg_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
  -Wimplicit-fallthrough -Wformat=2)
