#pragma once
/// The layer table engine tests use: a few named layers of their own, so that engine tests
/// need no game. The engine itself knows only "Default"; these indices are the test's.

#include "engine/setup/install_layers.hpp"
#include "engine/scene/layers.hpp"

namespace rg::test {

/// 8 "Enemy" (kept apart from itself) and 10 "Glass".
inline LayerTable test_layer_table() { return LayerTable({{8, "Enemy"}, {10, "Glass"}}, {{8, 8}}); }

/// Installs test_layer_table() in `engine`.
inline void install_test_layers(Engine& engine) { install_layers(engine, test_layer_table()); }

}  // namespace rg::test
