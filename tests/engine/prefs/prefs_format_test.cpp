/*
 * Checks the text format by itself, with no store and no file on disk. Documents are built in
 * memory, turned into text and parsed again, or parsed from text as a person or a newer build
 * might write it. The last test compares the computed sizes of a document's frame and entries with
 * the length of the text actually produced, which is what the size limit relies on.
 */
#include "engine/prefs/prefs_format.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace rg {
namespace {

// Comparing bit patterns tells 0.0 from -0.0, which the ordinary comparison treats as equal.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Floats are written as short decimals where that is safe, which is easy to get subtly wrong at
// the edges of the range and near halfway points, so sample the whole bit space.
TEST(PrefsFormat, SampledFloatBitPatternsAllComeBackBitForBit) {
    // The fixed seed gives the same sample on every run with a given standard library, so a
    // failure can be repeated.
    std::mt19937 random(20240611u);
    std::uniform_int_distribution<std::uint32_t> any_bits;
    constexpr int batches = 25;
    constexpr int per_batch = 2000;
    for (int batch = 0; batch < batches; ++batch) {
        PrefsDocument document;
        for (int i = 0; i < per_batch; ++i) {
            float value = std::bit_cast<float>(any_bits(random));
            // The first 64 slots of each batch take consecutive patterns instead: batch 0 covers 0
            // to 63, batch 1 covers 64 to 127, and the 25 batches together reach 1599. Random
            // draws would hardly ever land on these smallest values.
            if (i < 64) value = std::bit_cast<float>(static_cast<std::uint32_t>(batch * 64 + i));  // subnormals
            // NaN has many bit patterns, and the comparison below would demand the same one back.
            // The store tests ask only that a NaN is still a NaN.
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

// The line break in each search text proves that the number ends there. A float widened to double
// would print 0.1 as 0.10000000149011612, which does not match. The float nearest to 123456.79 is
// really 123456.7890625, yet the eight digits are enough to find it again.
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

// The store keeps the file's size up to date entry by entry to hold it within its limit, so the
// pieces must add up to the text exactly, whatever the entries hold.
TEST(PrefsFormat, FrameAndEntrySizesAddUpToTheWrittenText) {
    const PrefsParseResult newer = parse_prefs_text(R"({"format": "rearguard-prefs", "version": 9,
        "cloud": {"account": "x", "list": [1, [2, {}], {"deep": [[]]}]}, "empty": {},
        "values": {"Color": {"rgb": [1, 2, {"a": [3, {"b": null}]}]}, "Odd": 17, "Blank": {}}})");
    ASSERT_TRUE(newer.ok()) << newer.error;

    std::vector<PrefsDocument> documents(3, PrefsDocument{});
    documents[0].values.emplace("lastGunIndex", 3);
    documents[0].values.emplace("Sensitivity", 0.1f);
    documents[0].values.emplace("inf", std::numeric_limits<float>::infinity());
    documents[0].values.emplace("tiny", 1e-45f);
    // The explicit length of 10 keeps the final zero byte, where a plain literal would end the
    // string early.
    documents[0].values.emplace("escapes \" \\ \n \x01", std::string("\t \xc3\xa9 \xff \x7f \0", 10));
    documents[1].values.emplace("\xfe\xff", std::string(1000, 'x'));
    documents[2] = *newer.document;
    documents[2].values.emplace("min", std::numeric_limits<int>::min());
    for (const PrefsDocument& document : documents) {
        std::size_t size = formatted_frame_size(document);
        for (const auto& [key, entry] : document.values) size += formatted_entry_size(key, entry);
        EXPECT_EQ(size, format_prefs_text(document).size()) << format_prefs_text(document);

        PrefsDocument empty = document;
        empty.values.clear();
        // An empty object is written as {}, two characters. With n entries the braces, line breaks
        // and closing indent take 6 and the separators 2(n - 1), which makes 4 + 2n. Charging 2 to
        // each entry leaves 4 for the frame, two more than {} needs.
        EXPECT_EQ(formatted_frame_size(empty) - 2, format_prefs_text(empty).size());
    }
}

}  // namespace
}  // namespace rg
