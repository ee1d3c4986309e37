#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/describe_types.hpp"

namespace rg::app {
namespace {

// The description is what content tools work from: every type of the game with its fields as
// the registry has them, limits and defaults included.
TEST(DescribeTypes, ListsTheGamesTypesWithTheirFieldsLimitsAndDefaults) {
    std::ostringstream out;
    ASSERT_EQ(run_describe_types(RG_TEST_CONTENT_DIR, out), 0);
    const nlohmann::json all = nlohmann::json::parse(out.str());
    ASSERT_TRUE(all.contains("Barrier")) << "the game's own types are there";
    ASSERT_TRUE(all.contains("RigidBody")) << "and the engine's";
    EXPECT_TRUE(all["Barrier"]["behaviour"].get<bool>());
    const nlohmann::json* break_time = nullptr;
    for (const auto& field : all["Barrier"]["fields"])
        if (field["name"] == "breakTime") break_time = &field;
    ASSERT_NE(break_time, nullptr) << all["Barrier"].dump();
    EXPECT_TRUE((*break_time)["number"].get<bool>());
    EXPECT_EQ((*break_time)["min"], 0.0);
    EXPECT_FALSE(break_time->contains("max"));
    EXPECT_EQ((*break_time)["units"], "seconds");
    EXPECT_TRUE(break_time->contains("default"));
}

}  // namespace
}  // namespace rg::app
