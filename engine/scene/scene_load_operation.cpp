#include "engine/scene/scene_load_operation.hpp"

#include <chrono>

namespace rg {

bool SceneLoadOperation::parse_over() const {
    if (parsed_) return true;
    return worker_.valid() && worker_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

float SceneLoadOperation::progress() const {
    if (done_) return 1.0f;
    return parse_over() ? 0.9f : 0.0f;
}

void SceneLoadOperation::wait_for_parse() {
    if (parsed_) return;
    document_ = worker_.get();
    parsed_ = true;
}

ContentDocument SceneLoadOperation::take_document() {
    wait_for_parse();
    return std::move(document_);
}

}  // namespace rg
