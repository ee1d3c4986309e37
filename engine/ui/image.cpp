#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

namespace rg {

void Image::set_fill_amount(float amount) { fill_amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

float Image::clamped_fill_amount() const {
    return std::isfinite(fill_amount) ? std::clamp(fill_amount, 0.0f, 1.0f) : 0.0f;
}

}  // namespace rg
