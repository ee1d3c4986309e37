// What game code includes must not compile the JSON library: only the *_codec.hpp headers, the
// type registry and the content readers may. light_headers.inc, written by this folder's
// CMakeLists.txt, includes every other engine and game header.
#include <gtest/gtest.h>

#include "light_headers.inc"

namespace {

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
constexpr bool json_compiled = true;
#else
constexpr bool json_compiled = false;
#endif

TEST(LightHeaders, NoHeaderButTheCodecsTheRegistryAndTheContentReadersCompilesTheJsonLibrary) {
    EXPECT_FALSE(json_compiled)
        << "a header listed in light_headers.inc includes <nlohmann/json.hpp>: forward-declare "
           "TypeBuilder and define describe() in the .cpp, move FieldCodec specialisations to a "
           "*_codec.hpp, or take <nlohmann/json_fwd.hpp> for json in signatures";
}

}  // namespace
