#pragma once
// Builds one visitor from several lambdas, for std::visit over input events.

namespace rg {

template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace rg
