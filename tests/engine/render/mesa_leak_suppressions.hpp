#pragma once
// See mesa_leak_suppressions.cpp: call before making a GL context, in tests that make one.

namespace rg::test {

void keep_gl_driver_loaded();

}  // namespace rg::test
