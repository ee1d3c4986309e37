/*
 * Tracks one background parse from worker to finished document. The future is polled without
 * blocking until the document is needed, then emptied once into parse_, after which parsed_
 * answers instead.
 */
#include "engine/scene/scene_load_operation.hpp"

#include <chrono>

#include "engine/content/content_text.hpp"

namespace rg {

struct SceneLoadOperation::Parse {
    std::future<ContentDocument> worker;
    ContentDocument document;
};

SceneLoadOperation::SceneLoadOperation() : parse_(std::make_unique<Parse>()) {}

// Defined here because unique_ptr needs the complete Parse to delete it.
SceneLoadOperation::~SceneLoadOperation() = default;

void SceneLoadOperation::set_worker(std::future<ContentDocument> worker) { parse_->worker = std::move(worker); }

bool SceneLoadOperation::parse_over() const {
    if (parsed_) return true;
    // An operation whose target was refused has no worker, and waiting on an invalid future is
    // undefined, so valid() comes first. The zero wait only polls.
    return parse_->worker.valid() && parse_->worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

float SceneLoadOperation::progress() const {
    if (done_) return 1.0f;
    return parse_over() ? 0.9f : 0.0f;
}

void SceneLoadOperation::wait_for_parse() {
    // A future gives its result once; a second get() would be invalid.
    if (parsed_) return;
    parse_->document = parse_->worker.get();
    parsed_ = true;
}

ContentDocument SceneLoadOperation::take_document() {
    wait_for_parse();
    return std::move(parse_->document);
}

}  // namespace rg
