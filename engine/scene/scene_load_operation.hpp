#pragma once
/// SceneLoadOperation: a scene load running in the background (SceneManager::load_async).
///
/// The scene file is read and parsed on a worker thread (which touches no object or world);
/// the scene's objects are built and swapped in on the main thread at a frame boundary (frame
/// step 2), once the parse is over and `allow_activation` is true. Main thread only, except
/// for the worker inside, which the operation owns.

#include <future>
#include <memory>
#include <string>

namespace rg {

struct ContentDocument;

class SceneLoadOperation {
public:
    /// While false, a parsed scene waits (progress 0.9) instead of replacing the current one;
    /// setting it true lets the swap happen at the next frame boundary. True by default.
    bool allow_activation = true;

    /// True once the load is over: the scene replaced the current one, or it failed, or a
    /// later scene request took its place (see error()).
    bool is_done() const { return done_; }
    /// 0 while the file is being read and parsed, 0.9 once parsed (waiting for its frame
    /// boundary or for allow_activation), 1 when done.
    float progress() const;
    /// True once the scene is the active one.
    bool succeeded() const { return done_ && error_.empty(); }
    /// Why it failed: the loader's message, or that a later request replaced it; "" otherwise.
    const std::string& error() const { return error_; }

    SceneLoadOperation();
    SceneLoadOperation(const SceneLoadOperation&) = delete;
    SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;
    ~SceneLoadOperation();  // waits for the worker if it is still parsing

private:
    friend class SceneManager;
    /// The worker and what it parsed, kept out of this header so that includers of the scene
    /// manager do not compile the JSON library.
    struct Parse;

    /// Hands over the worker that reads and parses the file.
    void set_worker(std::future<ContentDocument> worker);
    /// True if the parse is over (the document can be taken without waiting).
    bool parse_over() const;
    /// Waits for the worker if it is still parsing, and keeps what it made.
    void wait_for_parse();
    /// The parsed file (waiting for the worker if needed); call once.
    ContentDocument take_document();
    void finish(std::string error) {
        done_ = true;
        error_ = std::move(error);
    }

    std::unique_ptr<Parse> parse_;
    bool parsed_ = false;
    bool done_ = false;
    std::string error_;
};

}  // namespace rg
