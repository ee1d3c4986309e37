#include "engine/prefs/prefs_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace rg {
namespace {

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Floats are written as short decimals where that is safe, which is easy to get subtly wrong at
// the edges of the range and near halfway points, so sample the whole bit space.
TEST(PrefsFormat, SampledFloatBitPatternsAllComeBackBitForBit) {
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<std::uint32_t> any_bits;
    constexpr int batches = 25;
    constexpr int per_batch = 2000;
    for (int batch = 0; batch < batches; ++batch) {
        PrefsDocument document;
        for (int i = 0; i < per_batch; ++i) {
            float value = std::bit_cast<float>(any_bits(random));
            if (i < 64) value = std::bit_cast<float>(static_cast<std::uint32_t>(batch * 64 + i));  // subnormals
            if (std::isnan(value)) continue;
            document.values.emplace(std::to_string(i), value);
        }
        const PrefsParseResult parsed = parse_prefs_text(format_prefs_text(document));
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        for (const auto& [key, entry] : document.values) {
            const auto& back = parsed.document->values.at(key);
            ASSERT_TRUE(std::holds_alternative<float>(back)) << key;
            ASSERT_EQ(bits(std::get<float>(back)), bits(std::get<float>(entry)))
                << "float " << std::get<float>(entry) << " came back as " << std::get<float>(back);
        }
    }
}

TEST(PrefsFormat, FloatsAreWrittenAsTheirShortestDecimal) {
    PrefsDocument document;
    document.values.emplace("a", 0.1f);
    document.values.emplace("b", 1e-45f);
    document.values.emplace("c", 123456.79f);
    const std::string text = format_prefs_text(document);
    EXPECT_NE(text.find("\"float\": 0.1\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"float\": 1e-45\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"float\": 123456.79\n"), std::string::npos) << text;
}

TEST(PrefsFormat, HumanEditedNumbersAreAccepted) {
    const PrefsParseResult parsed = parse_prefs_text(
        R"({"format": "rearguard-prefs", "version": 1, "values": {
            "Sensitivity": {"float": 25}, "big": {"float": -3e38}, "QualitySetting": {"int": -2147483648}}})");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(std::get<float>(parsed.document->values.at("Sensitivity")), 25.0f);
    EXPECT_EQ(std::get<float>(parsed.document->values.at("big")), -3e38f);
    EXPECT_EQ(std::get<int>(parsed.document->values.at("QualitySetting")), std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace rg
